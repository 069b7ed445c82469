/*
 * Draws a message box icon in three layers, a grey shadow, a coloured disc and a one-character
 * mark, each painted over the one before.
 */
#include "platform/os/system_icons.h"

#include "platform/os/device_context.h"

namespace pp::os {

bool DrawSystemIcon(std::uint32_t dc, tSystemIcon icon, tPoint at) {
  struct tLook {
    std::uint32_t fill;
    std::uint32_t ink;
    const char *mark;
  };
  const tLook look = icon == tSystemIcon::kExclamation ? tLook{0xFFD800, 0x000000, "!"}
                     : icon == tSystemIcon::kHand      ? tLook{0xE00000, 0xFFFFFF, "X"}
                     : icon == tSystemIcon::kAsterisk  ? tLook{0x1E5AC8, 0xFFFFFF, "i"}
                                                       : tLook{0x1E5AC8, 0xFFFFFF, "?"};
  const tRect disc{at.x + 1, at.y + 1, kSystemIconSize - 2, kSystemIconSize - 2};
  // This first draw also tests the device context: when it fails, nothing more is drawn.
  if (!DcFillEllipse(dc, {disc.left + 2, disc.top + 2, disc.width, disc.height}, 0x808080)) return false;
  DcFillEllipse(dc, disc, look.fill);
  const tFontSpec font{"Arial", 22, true, false};
  const int width = TextWidth(font, look.mark);
  // The mark is centred by its measured width: one 10 pixels wide starts (32 - 10) / 2 = 11 pixels
  // in.
  DcTextOut(dc, {at.x + (kSystemIconSize - width) / 2, at.y + (kSystemIconSize - LineHeight(font)) / 2 + 1}, look.mark,
            font, look.ink);
  return true;
}

}  // namespace pp::os
