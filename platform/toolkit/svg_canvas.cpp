#include "platform/toolkit/svg_canvas.h"

#include "platform/rtl/cp1251.h"
#include "platform/rtl/integers.h"
#include "platform/toolkit/form.h"

namespace pp::toolkit {
namespace {

std::string Escape(std::string_view utf8) {
  std::string out;
  for (const char ch : utf8) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters are not allowed in XML text.
        if (static_cast<unsigned char>(ch) >= 0x20 || ch == '\t')
          out += ch;
        else
          out += ' ';
    }
  }
  return out;
}

std::string Rect(os::tRect rect) {
  return "x=\"" + std::to_string(rect.left) + "\" y=\"" + std::to_string(rect.top) + "\" width=\"" +
         std::to_string(rect.width < 0 ? 0 : rect.width) + "\" height=\"" +
         std::to_string(rect.height < 0 ? 0 : rect.height) + "\"";
}

std::string FontFamily(const std::string &name) {
  // The layout measured every text with the widths of Liberation Sans (os/font_metrics.h), so that
  // family comes first: a renderer that found the named face (or substituted another for it, as
  // fontconfig does for any name) would draw wider texts than their boxes. Arial has the same widths.
  if (name == "Courier New") return "'Liberation Mono', 'Courier New', monospace";
  // Symbol-font texts are written as the Unicode characters of their glyphs (SymbolText).
  if (name == "Wingdings") return "'DejaVu Sans', 'Noto Sans Symbols', 'Noto Sans Symbols 2', Symbola, sans-serif";
  return "'Liberation Sans', Arial, '" + name + "', Helvetica, sans-serif";
}

// The characters of the "Wingdings" glyphs the windows draw. A renderer seldom has that face, and
// with the text's own code page it would draw letters ("т" for the drop-down arrow).
std::string_view WingdingsGlyph(unsigned char ch) {
  switch (ch) {
    case 0x34: return "\U0001F5D0";  // stacked pages: an archived order
    case 0xEF: return "\u21E6";
    case 0xF0: return "\u21E8";
    case 0xF1: return "\u21E7";
    case 0xF2: return "\u21E9";
    case 0xF3: return "\u2B04";
    case 0xF4: return "\u21F3";
    case 0xF5: return "\u2B00";
    case 0xF6: return "\u2B01";
    case 0xF7: return "\u2B03";
    case 0xF8: return "\u2B02";
    case 0xFB: return "\u2717";
    case 0xFC: return "\u2713";
    case 0xFD: return "\u2612";
    case 0xFE: return "\u2611";
    default: return {};
  }
}

std::string TextAsUtf8(std::string_view text, const std::string &fontName) {
  if (fontName != "Wingdings") return rtl::Cp1251ToUtf8(text);
  std::string out;
  for (const char ch : text) {
    const auto glyph = WingdingsGlyph(static_cast<unsigned char>(ch));
    out += glyph.empty() ? rtl::Cp1251ToUtf8(std::string_view(&ch, 1)) : std::string(glyph);
  }
  return out;
}

}  // namespace

void tSvgCanvas::FillRect(os::tRect rect, tColour colour) {
  body_ += "<rect " + Rect(rect) + " fill=\"" + ColourToText(colour) + "\"/>\n";
}

void tSvgCanvas::FrameRect(os::tRect rect, tColour colour) {
  // The frame covers the outermost pixels of the rectangle, so its stroke runs half a pixel inside.
  body_ += "<rect x=\"" + std::to_string(rect.left) + ".5\" y=\"" + std::to_string(rect.top) + ".5\" width=\"" +
           std::to_string(rect.width > 1 ? rect.width - 1 : 0) + "\" height=\"" +
           std::to_string(rect.height > 1 ? rect.height - 1 : 0) + "\" fill=\"none\" stroke=\"" + ColourToText(colour) +
           "\"/>\n";
}

void tSvgCanvas::FillEllipse(os::tRect rect, tColour colour) {
  body_ += "<ellipse cx=\"" + std::to_string(rect.left * 2 + rect.width) + "\" cy=\"" +
           std::to_string(rect.top * 2 + rect.height) + "\" rx=\"" + std::to_string(rect.width) + "\" ry=\"" +
           std::to_string(rect.height) + "\" transform=\"scale(0.5)\" fill=\"" + ColourToText(colour) + "\"/>\n";
}

void tSvgCanvas::Line(os::tPoint from, os::tPoint to, tColour colour) {
  body_ += "<line x1=\"" + std::to_string(from.x) + ".5\" y1=\"" + std::to_string(from.y) + ".5\" x2=\"" +
           std::to_string(to.x) + ".5\" y2=\"" + std::to_string(to.y) + ".5\" stroke=\"" + ColourToText(colour) +
           "\"/>\n";
}

void tSvgCanvas::Text(os::tPoint at, std::string_view text, const os::tFontSpec &font, tColour colour) {
  if (text.empty()) return;
  body_ += "<text x=\"" + std::to_string(at.x) + "\" y=\"" + std::to_string(at.y + os::FontAscent(font)) +
           "\" font-family=\"" + FontFamily(font.name) + "\" font-size=\"" + std::to_string(font.height) + "\"";
  if (font.bold) body_ += " font-weight=\"bold\"";
  if (font.italic) body_ += " font-style=\"italic\"";
  body_ += " fill=\"" + ColourToText(colour) + "\" textLength=\"" + std::to_string(os::TextWidth(font, text)) +
           "\" lengthAdjust=\"spacingAndGlyphs\" xml:space=\"preserve\">" + Escape(TextAsUtf8(text, font.name)) +
           "</text>\n";
}

void tSvgCanvas::PushOrigin(os::tPoint offset, os::tRect clip) {
  std::string id = "c";
  rtl::AppendDecimal(id, static_cast<std::uint64_t>(nextClip_++));
  body_ += "<g transform=\"translate(" + std::to_string(offset.x) + "," + std::to_string(offset.y) + ")\">\n";
  body_ += "<clipPath id=\"" + id + "\"><rect " + Rect(clip) + "/></clipPath>\n";
  body_ += "<g clip-path=\"url(#" + id + ")\">\n";
  ++depth_;
}

void tSvgCanvas::PopOrigin() {
  if (depth_ == 0) return;
  body_ += "</g>\n</g>\n";
  --depth_;
}

std::string tSvgCanvas::Document(int width, int height, const std::vector<os::tRect> &shape) const {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
                    std::to_string(width) + " " + std::to_string(height) + "\">\n";
  if (!shape.empty()) {
    svg += "<clipPath id=\"shape\">\n";
    for (const auto &rect : shape) svg += "<rect " + Rect(rect) + "/>\n";
    svg += "</clipPath>\n<g clip-path=\"url(#shape)\">\n";
  }
  svg += body_;
  for (int i = 0; i < depth_; ++i) svg += "</g>\n</g>\n";
  if (!shape.empty()) svg += "</g>\n";
  return svg + "</svg>\n";
}

void PaintControl(const tControl &control, tCanvas &canvas) {
  control.Paint(canvas);
  const auto origin = control.ClientOrigin();
  for (const auto *child : control.Children()) {
    if (!child->Visible()) continue;
    const auto bounds = child->Bounds();
    canvas.PushOrigin({origin.x + bounds.left, origin.y + bounds.top}, {0, 0, bounds.width, bounds.height});
    PaintControl(*child, canvas);
    canvas.PopOrigin();
  }
}

std::string PaintToSvg(const tControl &window) {
  tSvgCanvas canvas;
  PaintControl(window, canvas);
  const auto *form = dynamic_cast<const tForm *>(&window);
  return canvas.Document(window.Width(), window.Height(), form != nullptr ? form->Shape() : std::vector<os::tRect>{});
}

}  // namespace pp::toolkit
