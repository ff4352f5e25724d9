<?xml version="1.0" encoding="UTF-8"?>
<!-- Shows one dictionary record (an entry with the examples its pointers
     were replaced by, or an example) as an HTML page. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
    xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: {fontsize}; }
          .lemma { font-weight: bold; font-size: 130%; }
          .pos { font-style: italic; color: #555; }
          .sense { margin: 0.3em 0 0.3em 1.5em; }
          .example { margin-left: 2em; color: #224; }
          .released { color: green; }
        </style>
      </head>
      <body>
        <xsl:apply-templates select="*"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="tei:entry">
    <div class="entry" id="{@xml:id}">
      <span class="lemma"><xsl:value-of select="tei:form[1]/tei:orth[1]"/></span>
      <xsl:text> </xsl:text>
      <span class="pos"><xsl:value-of select=".//tei:gram[@type='pos'] | .//tei:pos"/></span>
      <xsl:if test=".//tei:symbol[@value='released']">
        <span class="released"> &#x2713;</span>
      </xsl:if>
      <xsl:apply-templates select="tei:sense"/>
    </div>
  </xsl:template>

  <xsl:template match="tei:sense">
    <div class="sense">
      <xsl:number count="tei:sense" format="1. "/>
      <xsl:for-each select="tei:cit[@type != 'example'] | tei:def">
        <xsl:if test="position() &gt; 1">, </xsl:if>
        <xsl:value-of select="normalize-space(.)"/>
      </xsl:for-each>
      <xsl:apply-templates select="tei:cit[@type = 'example'] | tei:entry | .//tei:ptr | .//tei:ref"/>
    </div>
  </xsl:template>

  <xsl:template match="tei:cit[@type = 'example'] | tei:entry[@type = 'example']">
    <div class="example" id="{@xml:id}">
      <xsl:value-of select="normalize-space(tei:quote[1])"/>
      <xsl:for-each select="tei:cit/tei:quote">
        <xsl:text> &#x2013; </xsl:text>
        <xsl:value-of select="normalize-space(.)"/>
      </xsl:for-each>
    </div>
  </xsl:template>

  <xsl:template match="tei:ptr | tei:ref">
    <div class="example">&#x2192; <xsl:value-of select="@target"/></div>
  </xsl:template>
</xsl:stylesheet>
