// The drawing side of an HTML document: fonts measured with the metrics of platform/os and text,
// fills, borders and list markers drawn into a device context of platform/os, everything clipped to
// one rectangle of it. Texts reach the container as UTF-8 and go to the device context in code page
// 1251. Images and linked style sheets are not fetched: a page draws without them.
#pragma once

#include <litehtml.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/os/device_context.h"

namespace pp::htmdraw {

class tDcContainer final : public litehtml::document_container {
 public:
  // Draws into `dc`, never outside `clip` (coordinates of the device context).
  tDcContainer(std::uint32_t dc, os::tRect clip);
  virtual ~tDcContainer() = default;
  // A page laid out once is drawn again into `dc`, within the clip it was laid out for.
  void DrawInto(std::uint32_t dc);

  litehtml::uint_ptr create_font(const char *faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics *fm) override;
  void delete_font(litehtml::uint_ptr hFont) override;
  int text_width(const char *text, litehtml::uint_ptr hFont) override;
  void draw_text(litehtml::uint_ptr hdc, const char *text, litehtml::uint_ptr hFont, litehtml::web_color color,
                 const litehtml::position &pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override;
  const char *get_default_font_name() const override;
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker &marker) override;
  void load_image(const char *src, const char *baseurl, bool redraw_on_ready) override;
  void get_image_size(const char *src, const char *baseurl, litehtml::size &sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint &bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders &borders, const litehtml::position &draw_pos,
                    bool root) override;
  void set_caption(const char *caption) override;
  void set_base_url(const char *base_url) override;
  void link(const std::shared_ptr<litehtml::document> &doc, const litehtml::element::ptr &el) override;
  void on_anchor_click(const char *url, const litehtml::element::ptr &el) override;
  void set_cursor(const char *cursor) override;
  void transform_text(litehtml::tstring &text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring &text, const litehtml::tstring &url, litehtml::tstring &baseurl) override;
  void set_clip(const litehtml::position &pos, const litehtml::border_radiuses &bdr_radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position &client) const override;
  std::shared_ptr<litehtml::element> create_element(const char *tag_name, const litehtml::string_map &attributes,
                                                    const std::shared_ptr<litehtml::document> &doc) override;
  void get_media_features(litehtml::media_features &media) const override;
  void get_language(litehtml::tstring &language, litehtml::tstring &culture) const override;

 private:
  struct tFont {
    os::tFontSpec spec;
    bool underline = false;
    bool strikeOut = false;
  };

  // The part of `rect` inside the clip rectangle, nothing when they do not meet.
  std::optional<os::tRect> Clipped(os::tRect rect) const;
  void Fill(os::tRect rect, std::uint32_t colour);
  const tFont *FontOf(litehtml::uint_ptr hFont) const;

  std::uint32_t dc_;
  os::tRect outer_;
  os::tRect clip_;  // outer_ cut by every clip the document set
  std::vector<os::tRect> clipStack_;
  std::vector<std::unique_ptr<tFont>> fonts_;
};

}  // namespace pp::htmdraw
