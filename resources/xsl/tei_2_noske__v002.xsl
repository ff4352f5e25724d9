<?xml version="1.0" encoding="UTF-8"?>
<!--
  A tokenised TEI text as NoSketchEngine vertical text: the document as one
  doc structure, each s element as an s structure, each w and pc element as
  one token line of tab-separated columns:
    1. the word form;
    2. its lemma: the token's lemma attribute, else the "lemma" feature of
       its feature structure, else the form itself;
    3. its part of speech: the token's pos attribute, else the "pos" feature
       of its feature structure, else the type of a word or "PUNCT" for
       punctuation;
    4. and on: the values of the feature structures' features, one column
       per feature name, in the order the names first occur in the
       document's feature structures (empty where the token's structure has
       no such feature or the token points to none).
  A token's feature structure is the fs whose xml:id its ana attribute
  points to ("#anid_1"; of several pointers, the first). Whitespace
  elements and text outside tokens give no line. The editor fills in the
  doc structure's id.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="text" encoding="UTF-8"/>

  <xsl:variable name="nl" select="'&#10;'"/>
  <xsl:variable name="tab" select="'&#9;'"/>

  <xsl:key name="fs" match="tei:fs[@xml:id] | fs[@xml:id]" use="@xml:id"/>
  <xsl:key name="feature" match="tei:fs/tei:f | fs/f" use="@name"/>
  <!-- The first feature of each name: one column each. -->
  <xsl:variable name="features"
                select="//tei:fs/tei:f[generate-id() = generate-id(key('feature', @name)[1])]
                        | //fs/f[generate-id() = generate-id(key('feature', @name)[1])]"/>

  <!-- The feature structure a token points to. -->
  <xsl:template name="structure-of">
    <xsl:param name="token"/>
    <xsl:variable name="first" select="normalize-space(substring-after($token/@ana, '#'))"/>
    <xsl:value-of select="substring-before(concat($first, ' '), ' ')"/>
  </xsl:template>

  <!-- The value of a feature: its string (or other) content. -->
  <xsl:template name="feature-value">
    <xsl:param name="fs"/>
    <xsl:param name="name"/>
    <xsl:value-of select="normalize-space(($fs/tei:f[@name = $name] | $fs/f[@name = $name])[1])"/>
  </xsl:template>

  <!-- Columns 2 to the last of a token line, with its line end. -->
  <xsl:template name="token-columns">
    <xsl:param name="form"/>
    <xsl:param name="fallback-pos"/>
    <xsl:variable name="id">
      <xsl:call-template name="structure-of"><xsl:with-param name="token" select="."/></xsl:call-template>
    </xsl:variable>
    <xsl:variable name="fs" select="key('fs', $id)"/>
    <xsl:variable name="lemma">
      <xsl:call-template name="feature-value">
        <xsl:with-param name="fs" select="$fs"/><xsl:with-param name="name" select="'lemma'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:variable name="pos">
      <xsl:call-template name="feature-value">
        <xsl:with-param name="fs" select="$fs"/><xsl:with-param name="name" select="'pos'"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:value-of select="$tab"/>
    <xsl:choose>
      <xsl:when test="@lemma"><xsl:value-of select="@lemma"/></xsl:when>
      <xsl:when test="string($lemma) != ''"><xsl:value-of select="$lemma"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$form"/></xsl:otherwise>
    </xsl:choose>
    <xsl:value-of select="$tab"/>
    <xsl:choose>
      <xsl:when test="@pos"><xsl:value-of select="@pos"/></xsl:when>
      <xsl:when test="string($pos) != ''"><xsl:value-of select="$pos"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$fallback-pos"/></xsl:otherwise>
    </xsl:choose>
    <xsl:for-each select="$features">
      <xsl:value-of select="$tab"/>
      <xsl:call-template name="feature-value">
        <xsl:with-param name="fs" select="$fs"/><xsl:with-param name="name" select="@name"/>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:value-of select="$nl"/>
  </xsl:template>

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
    <xsl:call-template name="token-columns">
      <xsl:with-param name="form" select="$form"/>
      <xsl:with-param name="fallback-pos" select="string(@type)"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="tei:pc | pc">
    <xsl:variable name="form" select="normalize-space(.)"/>
    <xsl:value-of select="$form"/>
    <xsl:call-template name="token-columns">
      <xsl:with-param name="form" select="$form"/>
      <xsl:with-param name="fallback-pos" select="'PUNCT'"/>
    </xsl:call-template>
  </xsl:template>

  <xsl:template match="text()"/>
</xsl:stylesheet>
