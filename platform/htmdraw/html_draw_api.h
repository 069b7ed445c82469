/* The entry point of the HTML drawing library (htmDraw.so, on Windows htmDraw.dll), as the plug-in's
 * information panel looks it up.
 *
 * The plug-in loads the library from its own folder when it is loaded itself and looks up this one
 * export. The call draws the zero-terminated code page 1251 HTML text into the rectangle
 * (left, top, right, bottom) of the drawing surface `dc` before it returns; `window` is the handle of the
 * window the surface belongs to. The answer is not used. The Windows stdcall convention, as a library
 * built by someone else for the host uses it. */
#ifndef PP_PLATFORM_HTMDRAW_HTML_DRAW_API_H
#define PP_PLATFORM_HTMDRAW_HTML_DRAW_API_H

#include <stdint.h>

#include "pt_pp/plugin_api.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t(PT_STDCALL *tDrawHTMLEx)(const char *html, uint32_t window, uint32_t dc, int32_t left, int32_t top,
                                         int32_t right, int32_t bottom);

#ifdef _WIN32
#define PP_HTML_DRAW_LIBRARY "htmDraw.dll"
#else
#define PP_HTML_DRAW_LIBRARY "htmDraw.so"
#endif
#define PP_HTML_DRAW_ENTRY "DrawHTMLEx"

#ifdef __cplusplus
}
#endif

#endif
