// Content types: the signature table (binary formats, the HTML rule, and text
// that must not be typed by sniffing) and the sniff-then-extension rule.
#include "content/content_type.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/sniff.hpp"

namespace lexivane::content {
namespace {

using namespace std::string_literals;

// The span borrows the string's buffer, so the string must outlive every use of the result. Length
// comes from size(), so embedded NUL bytes are kept.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// One stored ZIP entry: local file header, name, data.
std::string zip_entry(const std::string& name, const std::string& data) {
  // Low byte first, as ZIP stores its numbers: 20 becomes the bytes 14 00 in hex.
  const auto le16 = [](std::size_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF)};
  };
  // Writes the low half before the high half, so 0x12345678 comes out as 78 56 34 12.
  const auto le32 = [&](std::size_t v) { return le16(v & 0xFFFF) + le16(v >> 16); };
  // After the signature come version 20, flags, method 0 (stored), four bytes of time and date,
  // the CRC, both sizes, the name length and the extra-field length. That makes 30 bytes, so the
  // name starts at offset 30. The CRC stays zero and no central directory follows: this is only
  // the front of an archive, enough for sniffing but not for unpacking.
  return "PK\x03\x04"s + le16(20) + le16(0) + le16(0) + le32(0) + le32(0) + le32(data.size()) +
         le32(data.size()) + le16(name.size()) + le16(0) + name + data;
}

// Puts whatever is appended next at a fixed offset. A string longer than `size` would be cut, so
// the text passed in must fit.
std::string pad_to(std::string s, std::size_t size) {
  s.resize(size, '\0');
  return s;
}

// Each row pairs the opening bytes of one format with the type expected for it. Bodies are cut
// down to what identifies the format and are not complete files.
TEST(SniffContentType, BinarySignatures) {
  struct Row {
    const char* kind;
    std::string body;
    std::string_view type;
  };
  // The `s` suffix keeps NUL bytes that a plain literal would end at. Some literals are split so
  // that an escape does not swallow the next character: "\x7F" before "ELF", or "\0" before "00".
  // Offsets matter too: the PE row pads to 0x3C, stores 0x40 there in four bytes, and so puts "PE"
  // at exactly 0x40. Rows named "before" also match a more general signature, and the Mach-O and
  // Java rows share their first four bytes, so these pin down which type wins.
  const Row rows[] = {
      {"ICO", "\0\0\x01\0\x01\0\x10\x10"s, "image/vnd.microsoft.icon"},
      {"WOFF", "wOFF\0\x01\0\0\0\0"s, "application/font-woff"},
      {"WOFF with CFF outlines", "wOFFOTTO\0\0"s, "application/font-woff"},
      {"WOFF2", "wOF2\0\x01\0\0\0\0"s, "application/font-woff"},
      {"TrueType", "\0\x01\0\0\0\x0A\0\x80"s, "application/font-sfnt"},
      {"OpenType", "OTTO\0\x0A\0\x80"s, "application/font-sfnt"},
      {"PNG", "\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"s, "image/png"},
      {"JPEG", "\xFF\xD8\xFF\xE0\0\x10JFIF"s, "image/jpeg"},
      {"GIF", "GIF89a\x01\0"s, "image/gif"},
      {"WebP", "RIFF\x24\0\0\0WEBPVP8 "s, "image/webp"},
      {"WAV", "RIFF\x24\0\0\0WAVEfmt "s, "audio/x-wav"},
      {"Canon raw before TIFF", "II*\0\x10\0\0\0CR\x02\0"s, "image/x-canon-cr2"},
      {"TIFF", "MM\0*\0\0\0\x08"s, "image/tiff"},
      {"BMP", "BM\x3A\0\0\0\0\0\0\0\x36\0\0\0"s, "image/bmp"},
      {"MP4",
       "\0\0\0\x18"
       "ftypisom\0\0\x02\0"s,
       "video/mp4"},
      {"HEIF",
       "\0\0\0\x18"
       "ftypheic\0\0\0\0"s,
       "image/heif"},
      {"M4A",
       "\0\0\0\x18"
       "ftypM4A \0\0\0\0"s,
       "audio/m4a"},
      {"WebM", "\x1A\x45\xDF\xA3\x9F\x42\x86\x81\x01\x42\x82\x84webm"s, "video/webm"},
      {"Matroska", "\x1A\x45\xDF\xA3\x9F\x42\x82\x88matroska"s, "video/x-matroska"},
      {"MP3 with ID3 tag", "ID3\x04\0\0\0\0\0\0"s, "audio/mpeg"},
      {"MP3 frame", "\xFF\xFB\x90\x64"s, "audio/mpeg"},
      {"Ogg Opus", pad_to("OggS\0\x02"s, 28) + "OpusHead", "audio/opus"},
      {"Ogg", "OggS\0\x02\0\0"s, "audio/ogg"},
      {"PE executable", pad_to("MZ\x90\0"s, 0x3C) + "\x40\0\0\0PE\0\0"s,
       "application/vnd.microsoft.portable-executable"},
      {"ELF",
       "\x7F"
       "ELF\x02\x01\x01\0"s,
       "application/x-executable"},
      {"Mach-O universal", "\xCA\xFE\xBA\xBE\0\0\0\x02"s, "application/x-mach-binary"},
      {"Java class", "\xCA\xFE\xBA\xBE\0\0\0\x34"s, "application/java-vm"},
      {"WebAssembly", "\0asm\x01\0\0\0"s, "application/wasm"},
      {"PDF", "%PDF-1.7\n"s, "application/pdf"},
      {"EPUB", zip_entry("mimetype", "application/epub+zip"), "application/epub+zip"},
      {"Word document",
       zip_entry("[Content_Types].xml", "<Types/>") + zip_entry("word/document.xml", "<w/>"),
       "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"Excel workbook", zip_entry("xl/workbook.xml", ""),
       "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
      {"OpenDocument text", zip_entry("mimetype", "application/vnd.oasis.opendocument.text"),
       "application/vnd.oasis.opendocument.text"},
      {"ZIP", zip_entry("notes/readme", "hello"), "application/zip"},
      {"gzip", "\x1F\x8B\x08\0\0\0\0\0"s, "application/gzip"},
      {"bzip2", "BZh91AY&SY"s, "application/x-bzip2"},
      {"xz",
       "\xFD"
       "7zXZ\0\0"s,
       "application/x-xz"},
      {"Zstandard", "\x28\xB5\x2F\xFD\0"s, "application/zstd"},
      {"tar",
       pad_to("notes.txt"s, 257) + "ustar\0"
                                   "00"s,
       "application/x-tar"},
      {"Debian package before ar", "!<arch>\ndebian-binary   "s,
       "application/vnd.debian.binary-package"},
      {"ar", "!<arch>\nlibx.o/  "s, "application/x-unix-archive"},
      {"SQLite", "SQLite format 3\0\x10\0"s, "application/vnd.sqlite3"},
      {"XML", "\n<?xml version=\"1.0\"?><a/>"s, "text/plain"},
      {"shell script", "#!/bin/sh\necho hi\n"s, "text/plain"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // Comparing with a filled optional makes a body that gets no type fail, just as a wrong type
    // does.
    EXPECT_EQ(sniff_content_type(bytes(row.body)), std::optional<std::string_view>(row.type));
  }
}

// Covers which opening tags count as HTML, in either letter case, and what has to surround them.
TEST(SniffContentType, HtmlRule) {
  struct Row {
    std::string body;
    bool html;
  };
  // The false rows are near misses: a longer name that starts with a known tag ("<htmlx>",
  // "<abbr>"), a sibling of a known tag ("<h2>" beside "<h1>"), a comment with no space after its
  // opening, and text before the tag.
  const Row rows[] = {
      {"<!DOCTYPE html><html lang=\"en\">", true},
      {" \t\r\n\f<!doctype HTML>", true},
      {"<HTML>", true},
      {"<head>", true},
      {"<Script src=x>", true},
      {"<iframe src=x>", true},
      {"<h1>Title", true},
      {"<div class=a>", true},
      {"<font face=x>", true},
      {"<table>", true},
      {"<a href=x>", true},
      {"<style>", true},
      {"<title>", true},
      {"<b>bold", true},
      {"<body>", true},
      {"<br>", true},
      {"<p>", true},
      {"<!-- note -->", true},
      {"<html", false},  // nothing after the tag
      {"<htmlx>", false},
      {"<abbr>", false},
      {"<h2>", false},
      {"<!--x-->", false},
      {"x<p>", false},
      {"\v<p>", false},  // vertical tab is not leading white space
      {"<svg xmlns=\"http://www.w3.org/2000/svg\">", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    // An empty optional compares unequal to the string, so a false row only says "not HTML". It
    // would also pass if the body were given some other type.
    EXPECT_EQ(sniff_content_type(bytes(row.body)) == "text/html", row.html);
  }
}

// These bodies must give no type at all, which is stricter than "text/plain". With no sniffed
// type, the extension decides.
TEST(SniffContentType, OtherTextIsNeverTyped) {
  // Besides script, style sheet and JSON text, the list has ordinary words that begin with the
  // letters of a binary signature, such as "BM", "MZ" or "OggS". They show that a short prefix
  // alone is not enough. The empty body checks that sniffing copes with having no bytes to read.
  const std::string bodies[] = {
      "",
      "[{\"word\":\"a\"}]",
      "{\"entries\":[]}",
      "(self.webpackChunk_N_E=self.webpackChunk_N_E||[]).push([[974],{}])",
      "!function(){\"use strict\"}();",
      "*,:after,:before{box-sizing:border-box}",
      "@font-face{font-family:Bokor}",
      "1:HL[\"/_next/static/css/49396bcd04a4d33b.css\",\"style\"]",
      "plain words",
      "BMW cars are fast",        // "BM" without a bitmap header
      "MZ is not an executable",  // "MZ" without a PE header
      "ID3 tags",
      "FWS report",
      "BZh9 words",
      "OggS is a word here",
      "<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>",
  };
  for (const std::string& body : bodies) {
    SCOPED_TRACE(body);
    EXPECT_EQ(sniff_content_type(bytes(body)), std::nullopt);
  }
}

// Holds the body constant and varies only the path, so each result comes from the extension lookup
// or its default.
TEST(ContentTypeFor, ExtensionTableWhenNothingIsSniffed) {
  struct Row {
    std::string_view p;
    std::string_view type;
  };
  // The later rows cover the edges: unknown extensions, upper case, several dots, a trailing dot,
  // and a dot in a directory name. "dir.js/file" looks up "js/file", not "js", so it gets the
  // default.
  const Row rows[] = {
      {"a.js", "text/javascript"},
      {"a.mjs", "text/javascript"},
      {"a.css", "text/css"},
      {"a.less", "text/css"},
      {"a.sass", "text/css"},
      {"a.styl", "text/css"},
      {"a.html", "text/html"},
      {"a.json", "application/json"},
      {"a.jsonld", "application/ld+json"},
      {"a.txt", "text/plain"},
      {"a.svg", "image/svg+xml"},
      {"a.ico", "image/vnd.microsoft.icon"},
      {"a.csv", "text/csv"},
      {"a.rtf", "application/rtf"},
      {"a.mp4", "video/mp4"},
      {"a.bin", "application/octet-stream"},
      {"dictionary", "text/html"},
      {"a.woff", "text/html"},
      {"a.JS", "text/html"},
      {"a.Json", "text/html"},
      {"a.tar.gz", "text/html"},
      {"a.", "text/html"},
      {"json", "application/json"},  // no "." at all: the whole of p is the extension
      {"dir.js/file", "text/html"},
  };
  // Ordinary words carry no signature, so sniffing gives nothing and cannot hide a wrong table
  // row.
  const std::string body = "words";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.p);
    EXPECT_EQ(content_type_for(bytes(body), row.p), row.type);
  }
}

// Uses bodies and paths that mostly disagree, to show which of the two decides.
TEST(ContentTypeFor, SniffedTypeWinsExceptForSvg) {
  struct Row {
    std::string body;
    std::string_view p;
    std::string_view type;
  };
  // The PNG bytes under "img/a.svg" show that even a clear binary signature is ignored for SVG.
  // The XML and shell script rows sniff as plain text, so their types come from the path:
  // "feed.json" is JSON, and "notes.txt" is plain text by its own table row.
  const Row rows[] = {
      {"<!DOCTYPE html><html>", "data.json", "text/html"},
      {"<script>x()</script>", "app.js", "text/html"},
      {"<p>", "dictionary", "text/html"},
      {"\0\0\x01\0\x01\0"s, "font.json", "image/vnd.microsoft.icon"},
      {"wOFF\0\x01\0\0"s, "x-s.p.woff", "application/font-woff"},
      {"<html><svg/></html>", "a.svg", "image/svg+xml"},
      {"<?xml version=\"1.0\"?><svg/>", "a.svg", "image/svg+xml"},
      {"\x89PNG\r\n\x1A\n"s, "img/a.svg", "image/svg+xml"},
      {"<html>", "a.SVG", "text/html"},
      {"<?xml version=\"1.0\"?><svg/>", "a.SVG",
       "text/html"},  // no type by sniffing: "SVG" is no known extension
      {"<?xml version=\"1.0\"?><feed/>", "feed.json", "application/json"},
      {"#!/bin/sh\n", "notes.txt", "text/plain"},
      {"{\"a\":1}", "a.json", "application/json"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.p);
    // A failure here can lie in sniffing, in the order of the two steps or in the table; the tests
    // above check the first and last separately.
    EXPECT_EQ(content_type_for(bytes(row.body), row.p), row.type);
  }
}

}  // namespace
}  // namespace lexivane::content
