<?xml version="1.0" encoding="UTF-8"?>
<!--
  A TEI text as a simple HTML page: the title of the header, then the body
  with its sections, headings, paragraphs, verse, lists, tables, notes and
  highlighted words. Blocks take the direction of their own text, so
  Arabic and Persian paragraphs read from the right. Every element with an
  xml:id becomes an HTML element with that id, so an address ending "#" +
  identifier shows that place.
  The page takes its layout from ../css/basic__001.css (the project's CSS
  folder seen from its HTML and text folders).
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
        <title>
          <xsl:value-of select="normalize-space((//tei:titleStmt/tei:title)[1])"/>
        </title>
        <link rel="stylesheet" type="text/css" href="../css/basic__001.css"/>
        <script type="text/javascript" src="../js/jsfuncs.js"></script>
      </head>
      <body>
        <xsl:apply-templates select="tei:TEI/tei:teiHeader/tei:fileDesc/tei:titleStmt"/>
        <xsl:apply-templates select="tei:TEI/tei:text | tei:text | tei:div"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="tei:titleStmt">
    <header class="titleStmt">
      <h1><xsl:apply-templates select="tei:title[1]"/></h1>
      <xsl:for-each select="tei:author | tei:editor | tei:respStmt">
        <p class="resp"><xsl:value-of select="normalize-space(.)"/></p>
      </xsl:for-each>
    </header>
  </xsl:template>

  <xsl:template match="tei:text | tei:front | tei:body | tei:back | tei:group">
    <div class="{local-name()}">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </div>
  </xsl:template>

  <xsl:template match="tei:div">
    <section class="div">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </section>
  </xsl:template>

  <!-- A heading's level follows the depth of its section. -->
  <xsl:template match="tei:head">
    <xsl:variable name="depth" select="count(ancestor::tei:div)"/>
    <xsl:variable name="level">
      <xsl:choose>
        <xsl:when test="$depth &lt; 1">2</xsl:when>
        <xsl:when test="$depth &gt; 5">6</xsl:when>
        <xsl:otherwise><xsl:value-of select="$depth + 1"/></xsl:otherwise>
      </xsl:choose>
    </xsl:variable>
    <xsl:element name="h{$level}">
      <xsl:attribute name="dir">auto</xsl:attribute>
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </xsl:element>
  </xsl:template>

  <xsl:template match="tei:p | tei:ab">
    <p dir="auto">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </p>
  </xsl:template>

  <xsl:template match="tei:lg">
    <div class="lg">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </div>
  </xsl:template>

  <xsl:template match="tei:l">
    <div class="l" dir="auto">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </div>
  </xsl:template>

  <xsl:template match="tei:list">
    <ul>
      <xsl:call-template name="id"/>
      <xsl:apply-templates select="tei:item"/>
    </ul>
  </xsl:template>

  <xsl:template match="tei:item">
    <li dir="auto">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </li>
  </xsl:template>

  <xsl:template match="tei:table">
    <table>
      <xsl:call-template name="id"/>
      <xsl:apply-templates select="tei:row"/>
    </table>
  </xsl:template>

  <xsl:template match="tei:row">
    <tr><xsl:apply-templates select="tei:cell"/></tr>
  </xsl:template>

  <xsl:template match="tei:cell">
    <td><xsl:apply-templates/></td>
  </xsl:template>

  <xsl:template match="tei:quote | tei:q">
    <q>
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </q>
  </xsl:template>

  <xsl:template match="tei:hi">
    <span class="hi {translate(@rend, '#', '')}">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </span>
  </xsl:template>

  <xsl:template match="tei:foreign | tei:term | tei:name | tei:persName | tei:placeName | tei:date">
    <span class="{local-name()}">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </span>
  </xsl:template>

  <xsl:template match="tei:ref[@target]">
    <a href="{@target}">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </a>
  </xsl:template>

  <xsl:template match="tei:note">
    <span class="note">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </span>
  </xsl:template>

  <xsl:template match="tei:lb">
    <br/>
  </xsl:template>

  <xsl:template match="tei:pb">
    <span class="pb">
      <xsl:call-template name="id"/>
      <xsl:value-of select="@n"/>
    </span>
  </xsl:template>

  <!-- Tokens and sentences keep their identifiers, so the editor can point
       at them. -->
  <xsl:template match="tei:s | tei:w | tei:pc | tei:seg | tei:phr">
    <span class="{local-name()}">
      <xsl:call-template name="id"/>
      <xsl:apply-templates/>
    </span>
  </xsl:template>

  <!-- Feature structures of the stand-off block are not part of the text. -->
  <xsl:template match="tei:standOff | tei:fs"/>

  <!-- Any other element shows its content. -->
  <xsl:template match="tei:*">
    <xsl:apply-templates/>
  </xsl:template>

  <xsl:template name="id">
    <xsl:if test="@xml:id">
      <xsl:attribute name="id"><xsl:value-of select="@xml:id"/></xsl:attribute>
    </xsl:if>
    <xsl:if test="@xml:lang">
      <xsl:attribute name="lang"><xsl:value-of select="@xml:lang"/></xsl:attribute>
    </xsl:if>
  </xsl:template>

</xsl:stylesheet>
