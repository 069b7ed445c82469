// Symbols of libppos.so that the plug-in and the host link against. Everything else stays hidden.
#pragma once

#define PPOS_API __attribute__((visibility("default")))
