<?xml version="1.0" encoding="UTF-8"?>
<!--
  The outline of a TEI document as an HTML page: the headings of its
  sections, nested as the sections are, and for a dictionary the headword
  of each entry. An item whose section, heading or entry has an xml:id
  links to it as "goto:" + identifier, which the program's browsers turn
  into a move to that place in the editor.
  XSLT 1.0: runs in the program and under Saxon.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0"
    exclude-result-prefixes="tei">

  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>Outline</title>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 10pt; }
          ul { list-style: none; padding-left: 1.2em; margin: 0; }
          a { text-decoration: none; }
        </style>
      </head>
      <body>
        <xsl:variable name="title" select="normalize-space((//tei:titleStmt/tei:title)[1])"/>
        <xsl:if test="$title != ''">
          <h3 dir="auto"><xsl:value-of select="$title"/></h3>
        </xsl:if>
        <ul>
          <xsl:apply-templates select="//tei:body/tei:div | //tei:body/tei:entry | //tei:body/tei:superEntry"/>
        </ul>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="tei:div">
    <li dir="auto">
      <xsl:call-template name="link">
        <xsl:with-param name="id" select="(@xml:id | tei:head/@xml:id)[1]"/>
        <xsl:with-param name="label">
          <xsl:choose>
            <xsl:when test="tei:head">
              <xsl:value-of select="normalize-space(tei:head[1])"/>
            </xsl:when>
            <xsl:otherwise>
              <xsl:value-of select="concat('[', @type, ' ', @n, ']')"/>
            </xsl:otherwise>
          </xsl:choose>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:if test="tei:div">
        <ul><xsl:apply-templates select="tei:div"/></ul>
      </xsl:if>
    </li>
  </xsl:template>

  <xsl:template match="tei:entry | tei:superEntry">
    <li dir="auto">
      <xsl:call-template name="link">
        <xsl:with-param name="id" select="@xml:id"/>
        <xsl:with-param name="label" select="normalize-space((.//tei:form/tei:orth)[1])"/>
      </xsl:call-template>
    </li>
  </xsl:template>

  <xsl:template name="link">
    <xsl:param name="id"/>
    <xsl:param name="label"/>
    <xsl:choose>
      <xsl:when test="string($id) != ''">
        <a href="goto:{$id}"><xsl:value-of select="$label"/></a>
      </xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="$label"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
