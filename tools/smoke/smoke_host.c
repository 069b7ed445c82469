/* A minimal workstation host written in C against plugin_api.h alone: loads pt_PP.so, starts it,
 * prints the payment type and the short name, and stops it. Usage: pp-smoke-host [path/to/pt_PP.so];
 * by default the library beside this program. */
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "pt_pp/plugin_api.h"

typedef int32_t (*tInitialize)(pt_handle, int32_t *, const char **, tHostCallback, int32_t *);
typedef int32_t (*tFinalize)(int32_t *);

static int32_t HostCallback(int32_t paymentType, pt_handle handle, uint32_t code, void *block, int32_t *status) {
  (void)paymentType;
  (void)handle;
  (void)code;
  (void)block;
  if (status != NULL) *status = PTS_NOT_HANDLED;
  return 0;
}

/* Code page 1251 to UTF-8 for the terminal: Cyrillic letters, Ё and ё; other high bytes print as '?'. */
static void PrintCp1251(const char *text) {
  for (const unsigned char *p = (const unsigned char *)text; *p != 0; ++p) {
    unsigned cp = *p < 0x80 ? *p : *p >= 0xC0 ? 0x410u + (*p - 0xC0u) : *p == 0xA8 ? 0x401u : *p == 0xB8 ? 0x451u : '?';
    if (cp < 0x80) {
      putchar((int)cp);
    } else {
      putchar((int)(0xC0 | (cp >> 6)));
      putchar((int)(0x80 | (cp & 0x3F)));
    }
  }
}

static void LibraryBesideProgram(char *path, size_t size) {
  ssize_t n = readlink("/proc/self/exe", path, size - 1);
  path[n > 0 ? n : 0] = 0;
  char *slash = strrchr(path, '/');
  if (slash != NULL) slash[1] = 0;
  strncat(path, "pt_PP.so", size - strlen(path) - 1);
}

int main(int argc, char **argv) {
  char path[PATH_MAX];
  if (argc > 1) {
    snprintf(path, sizeof path, "%s", argv[1]);
  } else {
    LibraryBesideProgram(path, sizeof path);
  }
  void *library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (library == NULL) {
    fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
    return 1;
  }
  tInitialize initialize;
  *(void **)(&initialize) = dlsym(library, "PT_Initialize");
  tFinalize finalize;
  *(void **)(&finalize) = dlsym(library, "PT_Finalize");
  if (initialize == NULL || finalize == NULL) {
    fprintf(stderr, "%s does not export the plug-in entry points\n", path);
    dlclose(library);
    return 1;
  }
  int32_t paymentType = -1;
  const char *shortName = NULL;
  int32_t status = -1;
  int32_t ok = initialize(0, &paymentType, &shortName, HostCallback, &status);
  printf("PT_Initialize: result %d, status %d\n", (int)(ok & 0xFF), (int)status);
  printf("payment type: %d\nshort name: ", (int)paymentType);
  PrintCp1251(shortName != NULL ? shortName : "");
  printf("\n");
  ok = finalize(&status);
  printf("PT_Finalize: result %d, status %d\n", (int)(ok & 0xFF), (int)status);
  dlclose(library);
  return 0;
}
