<?xml version="1.0" encoding="UTF-8"?>
<!--
  A new TEI document of the same project from an existing one: the
  processing instructions before the root (the document's stylesheet and
  the like) and the whole teiHeader are kept, the title is marked as a new
  document's, and the text becomes one empty section to write in.
  XSLT 1.0: runs in the program and under Saxon.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0"
    xmlns="http://www.tei-c.org/ns/1.0"
    exclude-result-prefixes="tei">

  <xsl:output method="xml" encoding="UTF-8" indent="yes"/>

  <xsl:param name="newTitle" select="'New document'"/>

  <xsl:template match="/">
    <xsl:apply-templates select="processing-instruction()"/>
    <TEI>
      <xsl:copy-of select="tei:TEI/@*"/>
      <xsl:apply-templates select="tei:TEI/tei:teiHeader"/>
      <xsl:if test="not(tei:TEI/tei:teiHeader)">
        <teiHeader>
          <fileDesc>
            <titleStmt><title><xsl:value-of select="$newTitle"/></title></titleStmt>
            <publicationStmt><p/></publicationStmt>
            <sourceDesc><p/></sourceDesc>
          </fileDesc>
        </teiHeader>
      </xsl:if>
      <text>
        <body>
          <div xml:id="div_1">
            <head/>
            <p/>
          </div>
        </body>
      </text>
    </TEI>
  </xsl:template>

  <!-- The header and the processing instructions as they stand, but for
       the first title. -->
  <xsl:template match="@* | node()">
    <xsl:copy>
      <xsl:apply-templates select="@* | node()"/>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="tei:titleStmt/tei:title[1]">
    <title>
      <xsl:copy-of select="@*"/>
      <xsl:value-of select="$newTitle"/>
    </title>
  </xsl:template>

</xsl:stylesheet>
