<?xml version="1.0" encoding="UTF-8"?>
<!--
  The input form of a dictionary entry whose elements carry their node
  numbers (attribute n). Every field keeps the number of the node it
  edits; the page reports to the program through console messages:
    keyMessage:<key>:<ctrl>:<alt>:<n>_<field>   a function key or a key
                                                with Ctrl or Alt; with an
                                                empty key when a field gets
                                                the focus
    return:<field>_<n>:<value>                  a changed field ("seltype",
                                                "xmllang" and "anatype" name
                                                a child of the element they
                                                change); an empty field
                                                name marks the entry changed
    duplicate:<element>_<n>                     the "+" button of an element
-->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta charset="utf-8"/>
        <title>Entry form</title>
        <style>
          body { font-family: "DejaVu Sans", sans-serif; font-size: 11pt; margin: 6px; }
          .node { margin: 2px 0 2px 14px; padding-left: 6px; border-left: 1px solid #c8c8c8; }
          .name { color: #7a3e00; font-weight: bold; margin-right: 6px; }
          .att { color: #555; font-size: 9pt; margin-left: 6px; }
          input { font-size: 11pt; margin: 1px 4px; }
          input.text { min-width: 24em; }
          button.dup { font-size: 8pt; padding: 0 4px; margin-left: 6px; }
        </style>
        <script>
          function send(message) { console.log(message); }
          function reported(target) {
            return target &amp;&amp; target.dataset &amp;&amp; target.dataset.n !== undefined;
          }
          document.addEventListener("focusin", function (e) {
            if (reported(e.target)) send("keyMessage::false:false:" + e.target.dataset.n + "_" + (e.target.dataset.field || ""));
          });
          document.addEventListener("input", function (e) {
            if (reported(e.target)) send("return:_" + e.target.dataset.n + ":");
          });
          document.addEventListener("change", function (e) {
            if (reported(e.target) &amp;&amp; e.target.dataset.field) {
              send("return:" + e.target.dataset.field + "_" + e.target.dataset.n + ":" + e.target.value);
            }
          });
          document.addEventListener("click", function (e) {
            if (e.target.classList.contains("dup")) send("duplicate:" + e.target.dataset.name + "_" + e.target.dataset.n);
          });
          document.addEventListener("keydown", function (e) {
            var functionKey = /^F([1-9]|1[0-2])$/.test(e.key);
            if (!functionKey &amp;&amp; !e.ctrlKey &amp;&amp; !e.altKey) return;
            if (!functionKey &amp;&amp; e.key.length !== 1) return;
            var target = document.activeElement;
            var id = reported(target) ? target.dataset.n + "_" + (target.dataset.field || "") : "";
            if (functionKey) e.preventDefault();
            send("keyMessage:" + (functionKey ? e.key : e.key.toUpperCase()) + ":" + e.ctrlKey + ":" + e.altKey + ":" + id);
          });
          window.addEventListener("load", function () {
            var focus = document.querySelector("[data-focus] input") || document.querySelector("input");
            if (focus) focus.focus();
          });
        </script>
      </head>
      <body>
        <form onsubmit="return false;">
          <xsl:apply-templates select="*"/>
        </form>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="*">
    <xsl:variable name="firstChild" select="*[1]/@n"/>
    <div class="node" data-n="{@n}">
      <xsl:if test="@name = 'focus'">
        <xsl:attribute name="data-focus">true</xsl:attribute>
      </xsl:if>
      <span class="name"><xsl:value-of select="local-name()"/></span>
      <xsl:if test="@xml:id">
        <span class="att">id</span>
        <input data-field="xmlid" data-n="{@n}" value="{@xml:id}" dir="auto"/>
      </xsl:if>
      <xsl:if test="@target">
        <span class="att">target</span>
        <input data-field="ptr" data-n="{@n}" value="{@target}" dir="auto"/>
      </xsl:if>
      <xsl:if test="$firstChild">
        <xsl:if test="@type">
          <span class="att">type</span>
          <input data-field="seltype" data-n="{$firstChild}" value="{@type}"/>
        </xsl:if>
        <xsl:if test="@xml:lang">
          <span class="att">lang</span>
          <input data-field="xmllang" data-n="{$firstChild}" value="{@xml:lang}"/>
        </xsl:if>
        <xsl:if test="@ana">
          <span class="att">ana</span>
          <input data-field="anatype" data-n="{$firstChild}" value="{@ana}"/>
        </xsl:if>
      </xsl:if>
      <button type="button" class="dup" data-name="{local-name()}" data-n="{@n}" title="Add a node after this one">+</button>
      <xsl:choose>
        <xsl:when test="*">
          <xsl:apply-templates select="*"/>
        </xsl:when>
        <xsl:otherwise>
          <input class="text" data-field="{local-name()}" data-n="{@n}" value="{normalize-space(.)}" dir="auto"/>
        </xsl:otherwise>
      </xsl:choose>
    </div>
  </xsl:template>
</xsl:stylesheet>
