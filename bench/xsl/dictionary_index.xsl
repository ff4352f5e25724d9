<?xml version="1.0" encoding="UTF-8"?>
<!-- Benchmark stylesheet: an HTML index of a TEI dictionary, entries sorted
     by headword, each with its pronunciation and translations, and a count
     of entries per initial letter through a key. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="html" encoding="UTF-8"/>
  <xsl:key name="initial" match="tei:entry" use="substring(tei:form/tei:orth, 1, 1)"/>

  <xsl:template match="/">
    <html>
      <head><title><xsl:value-of select="//tei:titleStmt/tei:title"/></title></head>
      <body>
        <ul class="initials">
          <xsl:for-each select="//tei:entry[generate-id() = generate-id(key('initial', substring(tei:form/tei:orth, 1, 1))[1])]">
            <li><xsl:value-of select="substring(tei:form/tei:orth, 1, 1)"/>: <xsl:value-of select="count(key('initial', substring(tei:form/tei:orth, 1, 1)))"/></li>
          </xsl:for-each>
        </ul>
        <dl>
          <xsl:apply-templates select="//tei:entry">
            <xsl:sort select="tei:form/tei:orth"/>
          </xsl:apply-templates>
        </dl>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="tei:entry">
    <dt><xsl:value-of select="tei:form/tei:orth"/>
      <xsl:if test="tei:form/tei:pron"> [<xsl:value-of select="tei:form/tei:pron"/>]</xsl:if>
    </dt>
    <dd>
      <xsl:for-each select=".//tei:cit[@type='trans']/tei:quote">
        <xsl:if test="position() &gt; 1">, </xsl:if>
        <xsl:value-of select="."/>
      </xsl:for-each>
    </dd>
  </xsl:template>
</xsl:stylesheet>
