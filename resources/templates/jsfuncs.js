/*
  Functions for the HTML pages of a project. A page takes them with
    <script src="../js/jsfuncs.js"></script>
  (the project's script folder seen from its HTML folder).
*/

// Marks the element an address names with "#" + identifier and scrolls
// it into the middle of the window.
function showTarget() {
  var id = decodeURIComponent(window.location.hash.substring(1));
  if (!id) return;
  var element = document.getElementById(id);
  if (!element) return;
  element.classList.add("target");
  element.scrollIntoView({ block: "center" });
}

// Shows or hides every note of the page.
function toggleNotes() {
  var notes = document.querySelectorAll(".note");
  for (var i = 0; i < notes.length; i++) {
    notes[i].style.display = notes[i].style.display === "none" ? "" : "none";
  }
}

// The identifiers of the page's elements of one class, in page order
// ("w" gives the tokens).
function idsOfClass(name) {
  var ids = [];
  var elements = document.getElementsByClassName(name);
  for (var i = 0; i < elements.length; i++) {
    if (elements[i].id) ids.push(elements[i].id);
  }
  return ids;
}

window.addEventListener("load", showTarget);
window.addEventListener("hashchange", showTarget);
