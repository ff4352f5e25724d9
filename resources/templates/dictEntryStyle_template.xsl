<?xml version="1.0" encoding="UTF-8"?>
<xsl:stylesheet xmlns:xsl="http://www.w3.org/1999/XSL/Transform" xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei" version="1.0">
   <!-- The display of one dictionary entry (with the examples its pointers
        were replaced by) or of one example in the dictionary window's browser page.
        Translations may be typed "translation" or "trans", the part of speech
        a typed gram or a pos in gramGrp, as dictionaries write them. -->
   <xsl:output method="html" encoding="UTF-8" indent="no"/>

   <xsl:template match="/">
      <html>
         <head>
            <meta charset="UTF-8"/>
            <style>
               body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; }
               .lemma { font-weight: bold; font-size: 13pt; }
               .pos { font-style: italic; color: #555555; }
               .sense { margin: 0.3em 0 0 1.2em; }
               .num { font-weight: bold; margin-right: 0.4em; }
               .tr { color: #1a4f8b; }
               .ex { margin-left: 1.2em; color: #444444; }
               .released { color: green; }
            </style>
         </head>
         <body>
            <xsl:apply-templates select="//tei:entry[not(ancestor::tei:entry)] | //tei:cit[@type='example'][not(ancestor::tei:entry)]"/>
         </body>
      </html>
   </xsl:template>

   <xsl:template match="tei:entry">
      <div class="entry" id="{@xml:id}">
         <span class="lemma"><xsl:value-of select="tei:form[1]/tei:orth[1]"/></span>
         <xsl:variable name="pos" select="(.//tei:gram[@type='pos'] | .//tei:gramGrp/tei:pos)[1]"/>
         <xsl:if test="$pos">
            <xsl:text> </xsl:text>
            <span class="pos"><xsl:value-of select="$pos"/></span>
         </xsl:if>
         <xsl:if test=".//tei:symbol[@value='released']">
            <span class="released"> &#x2713;</span>
         </xsl:if>
         <xsl:apply-templates select="tei:sense"/>
      </div>
   </xsl:template>

   <xsl:template match="tei:sense">
      <div class="sense">
         <span class="num"><xsl:number count="tei:sense" level="multiple" format="1.1"/></span>
         <xsl:for-each select="tei:cit[@type='translation' or @type='trans']">
            <xsl:if test="position() &gt; 1">, </xsl:if>
            <span class="tr"><xsl:value-of select="tei:quote"/></span>
         </xsl:for-each>
         <xsl:apply-templates select="tei:cit[@type='example'] | tei:entry | .//tei:ptr | .//tei:ref"/>
         <xsl:apply-templates select="tei:sense"/>
      </div>
   </xsl:template>

   <xsl:template match="tei:cit[@type='example'] | tei:sense/tei:entry">
      <div class="ex" id="{@xml:id}">
         <xsl:value-of select="tei:quote"/>
         <xsl:for-each select="tei:cit[@type='translation' or @type='trans']">
            <xsl:text> – </xsl:text>
            <span class="tr"><xsl:value-of select="tei:quote"/></span>
         </xsl:for-each>
      </div>
   </xsl:template>

   <xsl:template match="tei:ptr | tei:ref">
      <div class="ex">&#x2192; <xsl:value-of select="@target"/></div>
   </xsl:template>
</xsl:stylesheet>
