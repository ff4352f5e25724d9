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
  points to ("#anid_1"; of several pointers, the first). A feature's value
  is what it holds, of any TEI type: a string's text; the value of a
  symbol, binary or numeric (a range as "min-max"); the values of a
  collection or an alternation joined by "|"; a negated value after "!";
  a feature structure as its features, name=value joined by ";"; and what
  the fVal attribute points to. Every token line has the same number of
  columns: an empty value is an empty column. Whitespace elements and text
  outside tokens give no line. The editor fills in the doc structure's id.
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="text" encoding="UTF-8"/>

  <xsl:variable name="nl" select="'&#10;'"/>
  <xsl:variable name="tab" select="'&#9;'"/>

  <xsl:key name="fs" match="tei:fs[@xml:id] | fs[@xml:id]" use="@xml:id"/>
  <xsl:key name="id" match="*[@xml:id]" use="@xml:id"/>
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

  <!-- The value of the feature Name of a structure, as one column. -->
  <xsl:template name="feature-value">
    <xsl:param name="fs"/>
    <xsl:param name="name"/>
    <xsl:variable name="value">
      <xsl:apply-templates select="($fs/tei:f[@name = $name] | $fs/f[@name = $name])[1]" mode="value"/>
    </xsl:variable>
    <xsl:value-of select="normalize-space($value)"/>
  </xsl:template>

  <!-- A feature: the value it holds, or the values its fVal points to. -->
  <xsl:template match="tei:f | f" mode="value">
    <xsl:choose>
      <xsl:when test="normalize-space(@fVal) != ''">
        <xsl:call-template name="pointed-values">
          <xsl:with-param name="pointers" select="concat(normalize-space(@fVal), ' ')"/>
        </xsl:call-template>
      </xsl:when>
      <xsl:when test="*"><xsl:apply-templates select="*[1]" mode="value"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The values of "#a #b ...", each ended by a blank, joined by "|". -->
  <xsl:template name="pointed-values">
    <xsl:param name="pointers"/>
    <xsl:variable name="first" select="substring-after(substring-before($pointers, ' '), '#')"/>
    <xsl:variable name="rest" select="substring-after($pointers, ' ')"/>
    <xsl:apply-templates select="key('id', $first)[1]" mode="value"/>
    <xsl:if test="normalize-space($rest) != ''">
      <xsl:text>|</xsl:text>
      <xsl:call-template name="pointed-values"><xsl:with-param name="pointers" select="$rest"/></xsl:call-template>
    </xsl:if>
  </xsl:template>

  <xsl:template match="tei:string | string" mode="value"><xsl:value-of select="."/></xsl:template>
  <xsl:template match="tei:symbol | symbol | tei:binary | binary" mode="value">
    <xsl:value-of select="@value"/>
  </xsl:template>
  <xsl:template match="tei:numeric | numeric" mode="value">
    <xsl:value-of select="@value"/>
    <xsl:if test="@max"><xsl:value-of select="concat('-', @max)"/></xsl:if>
  </xsl:template>
  <xsl:template match="tei:vColl | vColl | tei:vAlt | vAlt | tei:vMerge | vMerge" mode="value">
    <xsl:for-each select="*">
      <xsl:if test="position() > 1"><xsl:text>|</xsl:text></xsl:if>
      <xsl:apply-templates select="." mode="value"/>
    </xsl:for-each>
  </xsl:template>
  <xsl:template match="tei:vNot | vNot" mode="value">
    <xsl:text>!</xsl:text>
    <xsl:apply-templates select="*[1]" mode="value"/>
  </xsl:template>
  <xsl:template match="tei:vLabel | vLabel" mode="value">
    <xsl:choose>
      <xsl:when test="*"><xsl:apply-templates select="*[1]" mode="value"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="@name"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>
  <xsl:template match="tei:fs | fs" mode="value">
    <xsl:for-each select="tei:f | f">
      <xsl:if test="position() > 1"><xsl:text>;</xsl:text></xsl:if>
      <xsl:value-of select="concat(@name, '=')"/>
      <xsl:apply-templates select="." mode="value"/>
    </xsl:for-each>
  </xsl:template>
  <!-- A default value or anything else: its text. -->
  <xsl:template match="*" mode="value"><xsl:value-of select="."/></xsl:template>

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
