<?xml version="1.0" encoding="UTF-8"?>
<!--
  Lays out one dictionary entry for reading: in element-only content every
  child element starts on a line of its own and the end tag follows on its
  own line; mixed content (an element with text of its own) is copied as it
  stands, so no blank is added to or taken from running text. The caller
  re-indents the lines by their nesting.
  The line breaks are written by xsl:text under xml:space="preserve": the
  stylesheet is read as a document, which drops whitespace-only text
  elsewhere.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" omit-xml-declaration="yes" indent="no" encoding="UTF-8"/>

  <xsl:template match="/">
    <xsl:apply-templates select="node()"/>
  </xsl:template>

  <xsl:template match="*">
    <xsl:copy>
      <xsl:copy-of select="@*"/>
      <xsl:choose>
        <xsl:when test="text()[normalize-space()]">
          <xsl:copy-of select="node()"/>
        </xsl:when>
        <xsl:otherwise>
          <xsl:for-each select="*|comment()|processing-instruction()">
            <xsl:text xml:space="preserve">&#10;</xsl:text>
            <xsl:apply-templates select="."/>
          </xsl:for-each>
          <xsl:if test="*|comment()|processing-instruction()">
            <xsl:text xml:space="preserve">&#10;</xsl:text>
          </xsl:if>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:copy>
  </xsl:template>

  <xsl:template match="comment()|processing-instruction()">
    <xsl:copy/>
  </xsl:template>
</xsl:stylesheet>
