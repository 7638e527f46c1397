#include "workbook/xml_stream.h"

#include <expat.h>

#include <exception>
#include <memory>

#include "workbook/errors.h"
#include "workbook/zip_package.h"

namespace spotplan::workbook {

namespace {

struct Context {
  XML_Parser parser;
  XmlStreamHandler& handler;
  const std::string& part_name;
  int depth = 0;
  std::exception_ptr failure;
};

XmlSpan current_span(XML_Parser parser) {
  return {static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser)),
          static_cast<std::uint64_t>(XML_GetCurrentByteCount(parser))};
}

std::string location(XML_Parser parser) {
  return "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
         std::to_string(XML_GetCurrentColumnNumber(parser) + 1);
}

// Runs a handler call; an exception stops the parser and is rethrown after it returns
// (it must not pass through expat's C frames).
template <typename Call>
void guarded(Context& context, Call call) {
  if (context.failure) return;
  try {
    call();
  } catch (...) {
    context.failure = std::current_exception();
    XML_StopParser(context.parser, XML_FALSE);
  }
}

void XMLCALL on_start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto& context = *static_cast<Context*>(data);
  ++context.depth;
  guarded(context, [&] { context.handler.start(name, attributes, context.depth, current_span(context.parser)); });
}

void XMLCALL on_end(void* data, const XML_Char* name) {
  auto& context = *static_cast<Context*>(data);
  guarded(context, [&] { context.handler.end(name, context.depth, current_span(context.parser)); });
  --context.depth;
}

void XMLCALL on_text(void* data, const XML_Char* text, int length) {
  auto& context = *static_cast<Context*>(data);
  guarded(context,
          [&] { context.handler.text(std::string_view(text, static_cast<std::size_t>(length)), context.depth); });
}

void XMLCALL on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  auto& context = *static_cast<Context*>(data);
  guarded(context, [&] {
    throw WorkbookError("part " + context.part_name + " has a document type declaration at " +
                        location(context.parser) + ", which no workbook part has");
  });
}

void XMLCALL on_declaration(void* data, const XML_Char*, const XML_Char* encoding, int) {
  auto& context = *static_cast<Context*>(data);
  if (encoding != nullptr) guarded(context, [&] { context.handler.declared_encoding(encoding); });
}

}  // namespace

void parse_xml_stream(ZipPackage& package, const std::string& part_name, XmlStreamHandler& handler) {
  const std::unique_ptr<std::remove_pointer_t<XML_Parser>, void (*)(XML_Parser)> parser(XML_ParserCreate(nullptr),
                                                                                        XML_ParserFree);
  if (!parser) throw std::bad_alloc();
  Context context{parser.get(), handler, part_name, 0, nullptr};
  XML_SetUserData(parser.get(), &context);
  XML_SetElementHandler(parser.get(), on_start, on_end);
  XML_SetCharacterDataHandler(parser.get(), on_text);
  XML_SetStartDoctypeDeclHandler(parser.get(), on_doctype);
  XML_SetXmlDeclHandler(parser.get(), on_declaration);
  const auto fail_if_malformed = [&](XML_Status status) {
    if (context.failure) std::rethrow_exception(context.failure);
    if (status == XML_STATUS_ERROR) {
      throw WorkbookError("malformed XML in part " + part_name + " at " + location(parser.get()) + ": " +
                          XML_ErrorString(XML_GetErrorCode(parser.get())));
    }
  };
  package.read_in_pieces(part_name, [&](std::string_view piece) {
    if (context.failure) return;
    fail_if_malformed(XML_Parse(parser.get(), piece.data(), static_cast<int>(piece.size()), XML_FALSE));
  });
  fail_if_malformed(XML_Parse(parser.get(), nullptr, 0, XML_TRUE));
}

}  // namespace spotplan::workbook
