/*
 * Holds one shared set of screen measures, which the setters store exactly as given.
 */
#include "platform/os/screen.h"

namespace pp::os {
namespace {

struct tScreen {
  int width = kDefaultScreenWidth;
  int height = kDefaultScreenHeight;
  int dpi = kDefaultScreenDpi;
};

tScreen gScreen;

}  // namespace

int ScreenWidth() { return gScreen.width; }
int ScreenHeight() { return gScreen.height; }
int ScreenDpi() { return gScreen.dpi; }

void SetScreenSize(int width, int height) {
  gScreen.width = width;
  gScreen.height = height;
}

void SetScreenDpi(int dpi) { gScreen.dpi = dpi; }
// Assigning a fresh value reapplies the member initializers, so the defaults are stated only once.
void ResetScreen() { gScreen = tScreen{}; }

}  // namespace pp::os
