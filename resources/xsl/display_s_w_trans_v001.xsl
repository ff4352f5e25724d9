<?xml version="1.0" encoding="UTF-8"?>
<!-- The tokens around the caret as a line of text: each word and punctuation
     token a span (the caret's token, class "high", marked), its annotation
     pointer as a tooltip; whitespace tokens keep their blank. Right-to-left
     text runs right to left. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
  xmlns:tei="http://www.tei-c.org/ns/1.0" exclude-result-prefixes="tei">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="UTF-8"/>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 16pt; line-height: 1.8; }
          span.w, span.pc { padding: 0 1px; }
          span.high { background-color: #ffe066; outline: 1px solid #c9a400; }
          span[title] { border-bottom: 1px dotted #4060a0; }
        </style>
      </head>
      <body dir="auto">
        <p dir="auto"><xsl:apply-templates select="tei:p/*"/></p>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="tei:w | tei:pc">
    <span class="{local-name()}{substring(' high', 1, 5 * number(@class = 'high'))}">
      <xsl:if test="@ana"><xsl:attribute name="title"><xsl:value-of select="@ana"/></xsl:attribute></xsl:if>
      <xsl:value-of select="."/>
    </span>
  </xsl:template>

  <!-- A literal string: the blank survives a stylesheet read without
       whitespace-only text. -->
  <xsl:template match="tei:seg">
    <xsl:value-of select="' '"/>
  </xsl:template>

  <xsl:template match="*">
    <xsl:value-of select="."/>
  </xsl:template>
</xsl:stylesheet>
