<?xml version="1.0" encoding="UTF-8"?>
<!--
  The outline of a TEI document for the structure window: its title, then
  its divisions (with their headings) and dictionary entries (with their
  headwords) as nested lists. An item whose element has an xml:id links to
  it as "goto:" + identifier; the window takes the editor there.
  Documents with or without the TEI namespace are outlined alike.
-->
<xsl:stylesheet version="1.0"
    xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0"
    exclude-result-prefixes="tei">

  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:strip-space elements="*"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>Structure</title>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; }
          ul { list-style: none; padding-left: 1.2em; margin: 0; }
          li { margin: 1px 0; }
          a { text-decoration: none; color: #1a4f9c; }
          a:hover { text-decoration: underline; }
        </style>
      </head>
      <body>
        <h3>
          <xsl:variable name="title" select="normalize-space((//*[local-name() = 'titleStmt']/*[local-name() = 'title'])[1])"/>
          <xsl:choose>
            <xsl:when test="$title != ''"><xsl:value-of select="$title"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="local-name(/*)"/></xsl:otherwise>
          </xsl:choose>
        </h3>
        <ul>
          <xsl:apply-templates select="/*" mode="outline"/>
        </ul>
      </body>
    </html>
  </xsl:template>

  <!-- Divisions: their heading, then what they hold. -->
  <xsl:template mode="outline"
      match="*[local-name() = 'div' or local-name() = 'div1' or local-name() = 'div2' or local-name() = 'div3'
             or local-name() = 'div4' or local-name() = 'div5' or local-name() = 'div6' or local-name() = 'div7']">
    <li>
      <xsl:call-template name="link">
        <xsl:with-param name="label">
          <xsl:variable name="head" select="normalize-space(*[local-name() = 'head'][1])"/>
          <xsl:choose>
            <xsl:when test="$head != ''"><xsl:value-of select="$head"/></xsl:when>
            <xsl:when test="@type or @n"><xsl:value-of select="normalize-space(concat(@type, ' ', @n))"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="local-name()"/></xsl:otherwise>
          </xsl:choose>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="children"/>
    </li>
  </xsl:template>

  <!-- Dictionary entries: their headword. -->
  <xsl:template mode="outline"
      match="*[local-name() = 'entry' or local-name() = 'entryFree' or local-name() = 'superEntry']">
    <li>
      <xsl:call-template name="link">
        <xsl:with-param name="label">
          <xsl:variable name="orth" select="normalize-space((.//*[local-name() = 'orth'])[1])"/>
          <xsl:choose>
            <xsl:when test="$orth != ''"><xsl:value-of select="$orth"/></xsl:when>
            <xsl:when test="@xml:id"><xsl:value-of select="@xml:id"/></xsl:when>
            <xsl:otherwise><xsl:value-of select="local-name()"/></xsl:otherwise>
          </xsl:choose>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:if test="local-name() = 'superEntry'">
        <xsl:call-template name="children"/>
      </xsl:if>
    </li>
  </xsl:template>

  <!-- The header and running text hold no outline items. -->
  <xsl:template mode="outline"
      match="*[local-name() = 'teiHeader' or local-name() = 'head' or local-name() = 'p'
             or local-name() = 'note' or local-name() = 'standOff']"/>

  <!-- Any other element: the items inside it. -->
  <xsl:template mode="outline" match="*">
    <xsl:apply-templates select="*" mode="outline"/>
  </xsl:template>

  <xsl:template mode="outline" match="text()"/>

  <xsl:template name="children">
    <xsl:if test="*[not(local-name() = 'head')]">
      <xsl:variable name="items">
        <xsl:apply-templates select="*" mode="outline"/>
      </xsl:variable>
      <xsl:if test="string-length($items) &gt; 0">
        <ul><xsl:copy-of select="$items"/></ul>
      </xsl:if>
    </xsl:if>
  </xsl:template>

  <xsl:template name="link">
    <xsl:param name="label"/>
    <xsl:choose>
      <xsl:when test="@xml:id">
        <a href="goto:{@xml:id}"><xsl:value-of select="$label"/></a>
      </xsl:when>
      <xsl:otherwise>
        <span><xsl:value-of select="$label"/></span>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
