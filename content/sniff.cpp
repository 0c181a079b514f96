// The signature table behind `sniff_content_type`. Each row is one signature:
// the bytes expected at an offset, a further test where bytes alone are too
// weak, or both. Rows are tried in order and the first match wins, so a format
// that is a special case of another (CR2 of TIFF, EPUB and office files of
// ZIP, Debian packages of ar) sits before it. Short ASCII magics get an extra
// binary check so that ordinary text starting with the same letters ("BM",
// "MZ", "ID3") is not mistaken for them.
#include "content/sniff.hpp"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace lexivane::content {
namespace {

using namespace std::string_view_literals;
using Bytes = std::span<const std::uint8_t>;

bool at(Bytes b, std::size_t offset, std::string_view magic) noexcept {
  if (b.size() < offset || b.size() - offset < magic.size()) return false;
  for (std::size_t i = 0; i < magic.size(); ++i) {
    if (b[offset + i] != static_cast<std::uint8_t>(magic[i])) return false;
  }
  return true;
}

bool any_at(Bytes b, std::size_t offset, std::initializer_list<std::string_view> magics) noexcept {
  for (const std::string_view magic : magics) {
    if (at(b, offset, magic)) return true;
  }
  return false;
}

std::uint32_t u16le(Bytes b, std::size_t o) noexcept { return b[o] | (b[o + 1] << 8U); }
std::uint32_t u16be(Bytes b, std::size_t o) noexcept { return (b[o] << 8U) | b[o + 1]; }
std::uint32_t u32le(Bytes b, std::size_t o) noexcept {
  return u16le(b, o) | (u16le(b, o + 2) << 16U);
}
std::uint32_t u32be(Bytes b, std::size_t o) noexcept {
  return (u16be(b, o) << 16U) | u16be(b, o + 2);
}

// ISO base media files: an "ftyp" box first, whose major brand names the kind.
bool ftyp_brand(Bytes b, std::initializer_list<std::string_view> brands) noexcept {
  return at(b, 4, "ftyp") && any_at(b, 8, brands);
}

bool is_zip(Bytes b) noexcept { return at(b, 0, "PK\x03\x04"sv); }

// Walks the first local file headers of a ZIP archive looking for an entry
// whose name begins with `prefix` (office files keep their parts under
// "word/", "xl/" or "ppt/", rarely as the first entry).
bool zip_entry_with_prefix(Bytes b, std::string_view prefix) noexcept {
  std::size_t pos = 0;
  for (int entries = 0; entries < 16 && at(b, pos, "PK\x03\x04"sv) && b.size() - pos >= 30;
       ++entries) {
    const std::uint32_t flags = u16le(b, pos + 6);
    const std::size_t compressed = u32le(b, pos + 18);
    const std::size_t name_length = u16le(b, pos + 26);
    const std::size_t extra_length = u16le(b, pos + 28);
    if (at(b, pos + 30, prefix) && name_length >= prefix.size()) return true;
    // With a data descriptor the size is unknown here: stop looking.
    if ((flags & 0x08U) != 0) return false;
    pos += 30 + name_length + extra_length + compressed;
  }
  return false;
}

// The EBML header of Matroska and WebM names its document type near the start.
bool ebml_doc_type(Bytes b, std::string_view doc_type) noexcept {
  if (!at(b, 0, "\x1A\x45\xDF\xA3"sv)) return false;
  const std::size_t end = b.size() < 64 ? b.size() : 64;
  for (std::size_t i = 4; i + doc_type.size() <= end; ++i) {
    if (at(b, i, doc_type)) return true;
  }
  return false;
}

bool pe(Bytes b) noexcept {
  if (b.size() < 64) return false;
  const std::size_t header = u32le(b, 0x3C);
  return at(b, header, "PE\0\0"sv);
}

bool mach_o(Bytes b) noexcept {
  if (any_at(b, 0,
             {"\xFE\xED\xFA\xCE"sv, "\xFE\xED\xFA\xCF"sv, "\xCE\xFA\xED\xFE"sv,
              "\xCF\xFA\xED\xFE"sv})) {
    return true;
  }
  // A universal binary shares its magic with Java classes; its architecture
  // count is small where a class file has its major version (45 and up).
  if (!at(b, 0, "\xCA\xFE\xBA\xBE"sv) || b.size() < 8) return false;
  const std::uint32_t architectures = u32be(b, 4);
  return architectures >= 1 && architectures < 45;
}

bool java_class(Bytes b) noexcept { return b.size() >= 8 && u16be(b, 6) >= 45; }

bool dex(Bytes b) noexcept {
  return b.size() >= 8 && b[4] >= '0' && b[4] <= '9' && b[5] >= '0' && b[5] <= '9' && b[6] >= '0' &&
         b[6] <= '9' && b[7] == 0;
}

bool der_certificate(Bytes b) noexcept { return at(b, 4, "\x30\x82"sv); }

// A version byte, then the uncompressed length: text after "FWS" would give
// a length of at least 0x20202020.
bool flash(Bytes b) noexcept {
  return any_at(b, 0, {"FWS"sv, "CWS"sv, "ZWS"sv}) && b.size() >= 8 && b[3] >= 1 && b[3] < 0x40 &&
         u32le(b, 4) < 0x20000000U;
}

bool chrome_extension(Bytes b) noexcept { return any_at(b, 4, {"\x02\0\0\0"sv, "\x03\0\0\0"sv}); }

bool djvu(Bytes b) noexcept { return at(b, 12, "DJV"); }

bool jpeg_xl(Bytes b) noexcept {
  return at(b, 0, "\xFF\x0A"sv) || at(b, 0, "\0\0\0\x0CJXL \r\n\x87\n"sv);
}

bool gif(Bytes b) noexcept { return any_at(b, 0, {"GIF87a"sv, "GIF89a"sv}); }
bool webp(Bytes b) noexcept { return at(b, 8, "WEBP"); }
bool canon_raw(Bytes b) noexcept { return at(b, 8, "CR"); }
bool olympus_raw(Bytes b) noexcept {
  return any_at(b, 0, {"IIRO\x08\0\0\0"sv, "IIRS\x08\0\0\0"sv});
}
bool tiff(Bytes b) noexcept { return any_at(b, 0, {"II*\0"sv, "MM\0*"sv}); }
// The four reserved bytes of a bitmap file header are zero.
bool bmp(Bytes b) noexcept { return b.size() >= 14 && u32le(b, 6) == 0; }
bool photoshop(Bytes b) noexcept { return b.size() >= 6 && b[4] == 0 && (b[5] == 1 || b[5] == 2); }

bool heif(Bytes b) noexcept {
  return ftyp_brand(
      b, {"heic"sv, "heix"sv, "heim"sv, "heis"sv, "hevc"sv, "hevx"sv, "mif1"sv, "msf1"sv});
}
bool avif(Bytes b) noexcept { return ftyp_brand(b, {"avif"sv, "avis"sv}); }
bool mp4(Bytes b) noexcept {
  return ftyp_brand(b, {"avc1"sv, "dash"sv, "iso2"sv, "iso3"sv, "iso4"sv, "iso5"sv, "iso6"sv,
                        "isom"sv, "mmp4"sv, "mp41"sv, "mp42"sv, "mp4v"sv, "mp71"sv, "MSNV"sv,
                        "NDAS"sv, "NDSC"sv, "NDSH"sv, "NDSM"sv, "NDSP"sv, "NDSS"sv, "NDXC"sv,
                        "NDXH"sv, "NDXM"sv, "NDXP"sv, "NDXS"sv, "F4V "sv, "F4P "sv});
}
bool m4v(Bytes b) noexcept { return ftyp_brand(b, {"M4V "sv, "M4VH"sv, "M4VP"sv}); }
bool quicktime(Bytes b) noexcept { return ftyp_brand(b, {"qt  "sv}); }
bool three_gp(Bytes b) noexcept { return at(b, 4, "ftyp3g"); }
bool m4a(Bytes b) noexcept { return ftyp_brand(b, {"M4A "sv}); }
bool webm(Bytes b) noexcept { return ebml_doc_type(b, "webm"); }
bool matroska(Bytes b) noexcept { return ebml_doc_type(b, "matroska"); }
bool avi(Bytes b) noexcept { return at(b, 8, "AVI "); }
bool mpeg(Bytes b) noexcept { return any_at(b, 0, {"\0\0\x01\xBA"sv, "\0\0\x01\xB3"sv}); }

// An ID3v2 tag (major version 2 to 4) or an MPEG audio layer III frame sync.
bool mp3(Bytes b) noexcept {
  if (at(b, 0, "ID3") && b.size() >= 4 && b[3] >= 2 && b[3] <= 4) return true;
  return any_at(b, 0, {"\xFF\xFB"sv, "\xFF\xFA"sv, "\xFF\xF3"sv, "\xFF\xF2"sv});
}
bool aac(Bytes b) noexcept { return any_at(b, 0, {"\xFF\xF1"sv, "\xFF\xF9"sv}); }
bool opus(Bytes b) noexcept { return at(b, 28, "OpusHead"); }
bool wav(Bytes b) noexcept { return at(b, 8, "WAVE"); }
bool aiff(Bytes b) noexcept { return any_at(b, 8, {"AIFF"sv, "AIFC"sv}); }

// WOFF and WOFF2 wrap TrueType ("\0\1\0\0", "true") or CFF ("OTTO") outlines.
bool woff_flavour(Bytes b) noexcept { return any_at(b, 4, {"\0\x01\0\0"sv, "OTTO"sv, "true"sv}); }
bool embedded_open_type(Bytes b) noexcept {
  return at(b, 34, "LP") && any_at(b, 8, {"\0\0\x01\0"sv, "\x01\0\x02\0"sv, "\x02\0\x02\0"sv});
}

bool docx(Bytes b) noexcept { return zip_entry_with_prefix(b, "word/"); }
bool xlsx(Bytes b) noexcept { return zip_entry_with_prefix(b, "xl/"); }
bool pptx(Bytes b) noexcept { return zip_entry_with_prefix(b, "ppt/"); }

bool zip(Bytes b) noexcept {
  return any_at(b, 0, {"PK\x03\x04"sv, "PK\x05\x06"sv, "PK\x07\x08"sv});
}
bool tar(Bytes b) noexcept { return b.size() > 262 && (b[262] == 0 || b[262] == ' '); }
// "BZh", a block size digit, then the magic of a first block or of the end.
bool bzip2(Bytes b) noexcept {
  return b.size() >= 4 && b[3] >= '1' && b[3] <= '9' &&
         any_at(b, 4, {"\x31\x41\x59\x26\x53\x59"sv, "\x17\x72\x45\x38\x50\x90"sv});
}
bool lzip(Bytes b) noexcept { return b.size() >= 5 && (b[4] == 0 || b[4] == 1); }
bool unix_compress(Bytes b) noexcept { return any_at(b, 0, {"\x1F\x9D"sv, "\x1F\xA0"sv}); }

// Leading white space as the HTML sniffing rules count it.
std::size_t skip_white_space(Bytes b) noexcept {
  std::size_t i = 0;
  while (i < b.size() &&
         (b[i] == '\t' || b[i] == '\n' || b[i] == '\f' || b[i] == '\r' || b[i] == ' '))
    ++i;
  return i;
}

bool ascii_case_insensitive_at(Bytes b, std::size_t offset, std::string_view text) noexcept {
  if (b.size() < offset || b.size() - offset < text.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::uint8_t c = b[offset + i];
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 'a' + 'A');
    if (c != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

bool html(Bytes b) noexcept {
  static constexpr std::array kTags = {"<!DOCTYPE HTML"sv,
                                       "<HTML"sv,
                                       "<HEAD"sv,
                                       "<SCRIPT"sv,
                                       "<IFRAME"sv,
                                       "<H1"sv,
                                       "<DIV"sv,
                                       "<FONT"sv,
                                       "<TABLE"sv,
                                       "<A"sv,
                                       "<STYLE"sv,
                                       "<TITLE"sv,
                                       "<B"sv,
                                       "<BODY"sv,
                                       "<BR"sv,
                                       "<P"sv,
                                       "<!--"sv};
  const std::size_t start = skip_white_space(b);
  for (const std::string_view tag : kTags) {
    const std::size_t end = start + tag.size();
    if (ascii_case_insensitive_at(b, start, tag) && end < b.size() &&
        (b[end] == ' ' || b[end] == '>')) {
      return true;
    }
  }
  return false;
}

bool xml(Bytes b) noexcept { return at(b, skip_white_space(b), "<?xml"); }

struct Signature {
  std::string_view kind;
  std::size_t offset;
  std::string_view magic;        // the bytes at `offset`; empty when `test` alone decides
  bool (*test)(Bytes) noexcept;  // a further condition, or none
  std::string_view content_type;
};

constexpr std::array kSignatures = {
    // Executables and other programs.
    Signature{"WebAssembly", 0, "\0asm\x01\0\0\0"sv, nullptr, "application/wasm"},
    Signature{"ELF", 0,
              "\x7F"
              "ELF"sv,
              nullptr, "application/x-executable"},
    Signature{"PE executable", 0, "MZ"sv, pe, "application/vnd.microsoft.portable-executable"},
    Signature{"Mach-O", 0, ""sv, mach_o, "application/x-mach-binary"},
    Signature{"Java class", 0, "\xCA\xFE\xBA\xBE"sv, java_class, "application/java-vm"},
    Signature{"Dalvik executable", 0, "dex\n"sv, dex, "application/vnd.android.dex"},
    Signature{"optimised Dalvik executable", 0, "dey\n036\0"sv, nullptr,
              "application/vnd.android.dey"},
    Signature{"LLVM bitcode", 0, "BC\xC0\xDE"sv, nullptr, "application/x-llvm"},
    Signature{"Lua bytecode", 0, "\x1BLua"sv, nullptr, "application/x-lua-bytecode"},
    Signature{"Chrome extension", 0, "Cr24"sv, chrome_extension,
              "application/x-google-chrome-extension"},
    Signature{"Shockwave Flash", 0, ""sv, flash, "application/x-shockwave-flash"},
    Signature{"DER certificate", 0, "\x30\x82"sv, der_certificate, "application/x-x509-ca-cert"},
    // E-books.
    Signature{"EPUB", 30, "mimetypeapplication/epub+zip"sv, is_zip, "application/epub+zip"},
    Signature{"Mobipocket", 60, "BOOKMOBI"sv, nullptr, "application/x-mobipocket-ebook"},
    Signature{"DjVu", 0, "AT&TFORM"sv, djvu, "image/vnd.djvu"},
    // Images.
    Signature{"JPEG", 0, "\xFF\xD8\xFF"sv, nullptr, "image/jpeg"},
    Signature{"JPEG 2000", 0, "\0\0\0\x0CjP  \r\n\x87\n"sv, nullptr, "image/jp2"},
    Signature{"JPEG 2000 codestream", 0, "\xFF\x4F\xFF\x51"sv, nullptr, "image/x-jp2-codestream"},
    Signature{"JPEG XL", 0, ""sv, jpeg_xl, "image/jxl"},
    Signature{"PNG", 0, "\x89PNG\r\n\x1A\n"sv, nullptr, "image/png"},
    Signature{"GIF", 0, ""sv, gif, "image/gif"},
    Signature{"WebP", 0, "RIFF"sv, webp, "image/webp"},
    Signature{"Canon raw", 0, "II*\0"sv, canon_raw, "image/x-canon-cr2"},
    Signature{"Olympus raw", 0, ""sv, olympus_raw, "image/x-olympus-orf"},
    Signature{"Panasonic raw", 0, "IIU\0\x18\0\0\0"sv, nullptr, "image/x-panasonic-rw2"},
    Signature{"TIFF", 0, ""sv, tiff, "image/tiff"},
    Signature{"BMP", 0, "BM"sv, bmp, "image/bmp"},
    Signature{"JPEG XR", 0, "II\xBC"sv, nullptr, "image/vnd.ms-photo"},
    Signature{"Photoshop", 0, "8BPS"sv, photoshop, "image/vnd.adobe.photoshop"},
    Signature{"ICO", 0, "\0\0\x01\0"sv, nullptr, "image/vnd.microsoft.icon"},
    Signature{"Windows cursor", 0, "\0\0\x02\0"sv, nullptr, "image/x-win-bitmap"},
    Signature{"HEIF", 0, ""sv, heif, "image/heif"},
    Signature{"AVIF", 0, ""sv, avif, "image/avif"},
    Signature{"OpenEXR", 0, "v/1\x01"sv, nullptr, "image/x-exr"},
    Signature{"DirectDraw surface", 0, "DDS \x7C\0\0\0"sv, nullptr, "image/vnd-ms.dds"},
    Signature{"QOI", 0, "qoif"sv, nullptr, "image/qoi"},
    Signature{"BPG", 0, "BPG\xFB"sv, nullptr, "image/bpg"},
    Signature{"KTX texture", 0, "\xABKTX 11\xBB\r\n\x1A\n"sv, nullptr, "image/ktx"},
    // Video.
    Signature{"MP4", 0, ""sv, mp4, "video/mp4"},
    Signature{"M4V", 0, ""sv, m4v, "video/x-m4v"},
    Signature{"QuickTime", 0, ""sv, quicktime, "video/quicktime"},
    Signature{"3GPP", 0, ""sv, three_gp, "video/3gpp"},
    Signature{"WebM", 0, ""sv, webm, "video/webm"},
    Signature{"Matroska", 0, ""sv, matroska, "video/x-matroska"},
    Signature{"AVI", 0, "RIFF"sv, avi, "video/x-msvideo"},
    Signature{"Windows Media", 0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11"sv, nullptr, "video/x-ms-wmv"},
    Signature{"MPEG", 0, ""sv, mpeg, "video/mpeg"},
    Signature{"Flash video", 0, "FLV\x01"sv, nullptr, "video/x-flv"},
    // Audio.
    Signature{"MIDI", 0, "MThd\0\0\0\x06"sv, nullptr, "audio/midi"},
    Signature{"MP3", 0, ""sv, mp3, "audio/mpeg"},
    Signature{"AAC", 0, ""sv, aac, "audio/aac"},
    Signature{"M4A", 0, ""sv, m4a, "audio/m4a"},
    Signature{"Ogg Opus", 0, "OggS"sv, opus, "audio/opus"},
    Signature{"Ogg", 0, "OggS\0"sv, nullptr, "audio/ogg"},
    Signature{"FLAC", 0, "fLaC"sv, nullptr, "audio/x-flac"},
    Signature{"WAV", 0, "RIFF"sv, wav, "audio/x-wav"},
    Signature{"AMR", 0, "#!AMR\n"sv, nullptr, "audio/amr"},
    Signature{"AIFF", 0, "FORM"sv, aiff, "audio/x-aiff"},
    Signature{"DSD stream", 0, "DSD \x1C\0\0\0\0\0\0\0"sv, nullptr, "audio/x-dsf"},
    // Fonts.
    Signature{"WOFF", 0, "wOFF"sv, woff_flavour, "application/font-woff"},
    Signature{"WOFF2", 0, "wOF2"sv, woff_flavour, "application/font-woff"},
    Signature{"TrueType", 0, "\0\x01\0\0\0"sv, nullptr, "application/font-sfnt"},
    Signature{"OpenType", 0, "OTTO\0"sv, nullptr, "application/font-sfnt"},
    Signature{"Embedded OpenType", 0, ""sv, embedded_open_type, "application/vnd.ms-fontobject"},
    Signature{"font collection", 0, "ttcf"sv, nullptr, "font/collection"},
    // Office documents.
    Signature{"Word document", 0, ""sv, docx,
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    Signature{"Excel workbook", 0, ""sv, xlsx,
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    Signature{"PowerPoint presentation", 0, ""sv, pptx,
              "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    Signature{"OpenDocument text", 30, "mimetypeapplication/vnd.oasis.opendocument.text"sv, is_zip,
              "application/vnd.oasis.opendocument.text"},
    Signature{"OpenDocument spreadsheet", 30,
              "mimetypeapplication/vnd.oasis.opendocument.spreadsheet"sv, is_zip,
              "application/vnd.oasis.opendocument.spreadsheet"},
    Signature{"OpenDocument presentation", 30,
              "mimetypeapplication/vnd.oasis.opendocument.presentation"sv, is_zip,
              "application/vnd.oasis.opendocument.presentation"},
    Signature{"compound document", 0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv, nullptr,
              "application/x-ole-storage"},
    Signature{"PDF", 0, "%PDF-"sv, nullptr, "application/pdf"},
    // Archives.
    Signature{"ZIP", 0, ""sv, zip, "application/zip"},
    Signature{"tar", 257, "ustar"sv, tar, "application/x-tar"},
    Signature{"RAR", 0, "Rar!\x1A\x07"sv, nullptr, "application/vnd.rar"},
    Signature{"gzip", 0, "\x1F\x8B\x08"sv, nullptr, "application/gzip"},
    Signature{"bzip2", 0, "BZh"sv, bzip2, "application/x-bzip2"},
    Signature{"7-Zip", 0, "7z\xBC\xAF\x27\x1C"sv, nullptr, "application/x-7z-compressed"},
    Signature{"xz", 0,
              "\xFD"
              "7zXZ\0"sv,
              nullptr, "application/x-xz"},
    Signature{"Zstandard", 0, "\x28\xB5\x2F\xFD"sv, nullptr, "application/zstd"},
    Signature{"LZ4", 0, "\x04\x22\x4D\x18"sv, nullptr, "application/x-lz4"},
    Signature{"lzip", 0, "LZIP"sv, lzip, "application/x-lzip"},
    Signature{"Unix compress", 0, ""sv, unix_compress, "application/x-compress"},
    Signature{"Cabinet", 0, "MSCF\0\0\0\0"sv, nullptr, "application/vnd.ms-cab-compressed"},
    Signature{"Debian package", 0, "!<arch>\ndebian-binary"sv, nullptr,
              "application/vnd.debian.binary-package"},
    Signature{"ar archive", 0, "!<arch>\n"sv, nullptr, "application/x-unix-archive"},
    Signature{"RPM package", 0, "\xED\xAB\xEE\xDB"sv, nullptr, "application/x-rpm"},
    Signature{"ISO 9660 image", 0x8001, "CD001"sv, nullptr, "application/x-iso9660-image"},
    Signature{"SQLite database", 0, "SQLite format 3\0"sv, nullptr, "application/vnd.sqlite3"},
    // Text, last. Only HTML is typed by its leading bytes; XML and shell
    // scripts are recognised as plain text, which leaves them to the path's
    // extension, so no other text is ever given a type by sniffing.
    Signature{"HTML", 0, ""sv, html, "text/html"},
    Signature{"XML", 0, ""sv, xml, "text/plain"},
    Signature{"shell script", 0, "#!"sv, nullptr, "text/plain"},
};

}  // namespace

std::optional<std::string_view> sniff_content_type(std::span<const std::uint8_t> body) noexcept {
  for (const Signature& signature : kSignatures) {
    if (!signature.magic.empty() && !at(body, signature.offset, signature.magic)) continue;
    if (signature.test != nullptr && !signature.test(body)) continue;
    return signature.content_type;
  }
  return std::nullopt;
}

}  // namespace lexivane::content
