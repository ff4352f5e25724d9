// The entry form of browser-based entry editing, without a window: the
// console messages its page sends, the changes a "return:" message makes
// in the entry, the results line of an entry, and the special links of the
// program's own pages.
#pragma once

#include <cstdint>
#include <string>

namespace gs::entryform {

enum class MessageKind { Other, Key, Duplicate, Return };

struct ConsoleMessage {
  MessageKind kind = MessageKind::Other;
  // Key: the key string as the shortcut table writes it (modifiers from
  // the exact flags "true") and the identifier of the focused node (the
  // rest of the message).
  std::string keyString;
  std::string id;
  // Duplicate: the snippet name; Return: the field name.
  std::string name;
  // Duplicate and Return: the node number, -1 when it is not all digits
  // (or too large for a number).
  int64_t n = -1;
  // Return: the new value (the rest of the message).
  std::string value;
};

// Reads a console message of the form. The prefixes "keyMessage:",
// "duplicate:" and "return:" are tested in this order without regard to
// case; "duplicate:" counts only in lower case; anything else is Other.
ConsoleMessage ParseConsoleMessage(const std::string& Message);

// The number of nodes of "//node()" in the entry text (whitespace kept,
// as the numbering counts), -1 when it does not parse.
int64_t EntryNodeCount(const std::string& Entry);

struct ReturnEdit {
  // A node with that number exists (an empty field then marks the window
  // changed).
  bool nodeFound = false;
  // The entry changed: Xml holds it.
  bool changed = false;
  std::string xml;
};

// Applies a "return:" message to the entry text: the field says which
// attribute (or the text) of node N or of its parent takes Value.
ReturnEdit ApplyReturnMessage(const std::string& Entry, const ConsoleMessage& Message);

// The results-list line of an entry from the display template
// ("/concat(piece, ...)": quoted literals and paths from the root).
std::string EntryDisplayString(const std::string& DisplayTemplate, const std::string& Entry);

enum class LinkKind { Ordinary, DetachedBrowser, OutsideProgram, GoToId };

struct Link {
  LinkKind kind = LinkKind::Ordinary;
  // DetachedBrowser, OutsideProgram: the address to show; OutsideProgram:
  // the program's name in the list of outside programs; GoToId: the xml:id.
  std::string address, program, id;
};

// The special links of the program's pages, matched at the address's
// start (the engine reports schemes in lower case): "catchbrowser:",
// "catch" + program name + ":", "goto:".
Link ClassifyLink(const std::string& Address);

// Whether an address may go to an outside program as its argument: an
// http, https or file address.
bool IsPassableAddress(const std::string& Address);

}  // namespace gs::entryform
