<?xml version="1.0" encoding="UTF-8"?>
<!--
  A tokenised TEI text as NoSketchEngine vertical text: the document as one
  doc structure, each s element as an s structure, each w and pc element as
  one token line with three tab-separated columns: the word form, its lemma
  (the form itself when the token has no lemma) and its part of speech
  (pos or type of a word; "PUNCT" for punctuation without pos). Whitespace
  elements and text outside tokens give no line. The editor fills in the
  doc structure's id.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="text" encoding="UTF-8"/>

  <xsl:variable name="nl" select="'&#10;'"/>
  <xsl:variable name="tab" select="'&#9;'"/>

  <xsl:template match="/">
    <xsl:text>&lt;doc url=""&gt;</xsl:text>
    <xsl:value-of select="$nl"/>
    <xsl:apply-templates select="*"/>
    <xsl:text>&lt;/doc&gt;</xsl:text>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <xsl:template match="tei:teiHeader | teiHeader | tei:standOff | standOff"/>

  <xsl:template match="tei:s | s">
    <xsl:text>&lt;s&gt;</xsl:text>
    <xsl:value-of select="$nl"/>
    <xsl:apply-templates/>
    <xsl:text>&lt;/s&gt;</xsl:text>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <xsl:template match="tei:w | w">
    <xsl:variable name="form" select="normalize-space(.)"/>
    <xsl:value-of select="$form"/>
    <xsl:value-of select="$tab"/>
    <xsl:choose>
      <xsl:when test="@lemma"><xsl:value-of select="@lemma"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$form"/></xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="$tab"/>
    <xsl:choose>
      <xsl:when test="@pos"><xsl:value-of select="@pos"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="@type"/></xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <xsl:template match="tei:pc | pc">
    <xsl:variable name="form" select="normalize-space(.)"/>
    <xsl:value-of select="$form"/>
    <xsl:value-of select="$tab"/>
    <xsl:value-of select="$form"/>
    <xsl:value-of select="$tab"/>
    <xsl:choose>
      <xsl:when test="@pos"><xsl:value-of select="@pos"/></xsl:when>
      <xsl:otherwise>PUNCT</xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="$nl"/>
  </xsl:template>

  <xsl:template match="text()"/>
</xsl:stylesheet>
