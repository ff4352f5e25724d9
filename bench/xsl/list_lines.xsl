<?xml version="1.0" encoding="UTF-8"?>
<!-- Reference for the List tab: one line per entry, "{tei:form/tei:orth}
     {@xml:id}" (the first form's spelling, a blank, the identifier). -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0">
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:template match="/">
    <xsl:for-each select="//tei:entry">
      <xsl:value-of select="tei:form/tei:orth"/>
      <xsl:text> </xsl:text>
      <xsl:value-of select="@xml:id"/>
      <xsl:text>&#10;</xsl:text>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
