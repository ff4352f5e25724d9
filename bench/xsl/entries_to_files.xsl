<?xml version="1.0" encoding="UTF-8"?>
<!-- Reference for teiDict2Entries: one file per entry and example, named
     by its xml:id, through EXSLT's document element. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0" xmlns:exsl="http://exslt.org/common"
    extension-element-prefixes="exsl">
  <xsl:param name="out" select="'.'"/>
  <xsl:template match="/">
    <xsl:for-each select="//tei:div[@type='entries']/tei:entry[@xml:id] | //tei:div[@type='examples']/tei:cit[@xml:id]">
      <exsl:document href="{$out}/{@xml:id}.xml" method="xml" encoding="UTF-8">
        <xsl:copy-of select="."/>
      </exsl:document>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
