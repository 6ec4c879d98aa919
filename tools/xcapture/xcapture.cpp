// xcapture [--name SUBSTRING] [--timeout SECONDS] OUT.ppm
//
// Writes the pixels of the first viewable window on $DISPLAY whose title
// contains SUBSTRING (the root window without --name) as a binary PPM (P6).
// Waits up to the timeout for such a window to appear.
// Exit codes: 0 written, 1 bad arguments, 2 no display or no window, 3 the
// picture could not be read or written.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "x_windows.h"

namespace {

// Position of a colour mask's lowest bit and its width, to scale any visual to 8 bits.
void mask_shape(unsigned long mask, int* shift, int* bits) {
  *shift = 0;
  *bits = 0;
  if (mask == 0) return;
  while ((mask & 1) == 0) {
    mask >>= 1;
    ++*shift;
  }
  while ((mask & 1) != 0) {
    mask >>= 1;
    ++*bits;
  }
}

uint8_t channel(unsigned long pixel, int shift, int bits) {
  if (bits == 0) return 0;
  const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
  return static_cast<uint8_t>(value * 255 / ((1ul << bits) - 1));
}

}  // namespace

int main(int argc, char** argv) {
  const char* name = nullptr;
  const char* out = nullptr;
  double timeout = 0.0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc) {
      name = argv[++i];
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeout = std::atof(argv[++i]);
    } else if (out == nullptr && argv[i][0] != '-') {
      out = argv[i];
    } else {
      out = nullptr;
      break;
    }
  }
  if (out == nullptr) {
    std::fprintf(stderr, "usage: xcapture [--name SUBSTRING] [--timeout SECONDS] OUT.ppm\n");
    return 1;
  }

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "xcapture: cannot open the display\n");
    return 2;
  }
  XSetErrorHandler(xwindows::ignore_x_error);
  const Window target =
      name == nullptr ? DefaultRootWindow(display) : xwindows::wait_for_window(display, name, timeout);
  if (target == 0) {
    std::fprintf(stderr, "xcapture: no window titled \"%s\"\n", name);
    XCloseDisplay(display);
    return 2;
  }

  XWindowAttributes attributes;
  XImage* image = nullptr;
  if (XGetWindowAttributes(display, target, &attributes) != 0 && attributes.width > 0 && attributes.height > 0) {
    image = XGetImage(display, target, 0, 0, static_cast<unsigned>(attributes.width),
                      static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  }
  XSync(display, False);
  if (image == nullptr) {
    std::fprintf(stderr, "xcapture: the window's pixels could not be read\n");
    XCloseDisplay(display);
    return 3;
  }

  int red_shift, red_bits, green_shift, green_bits, blue_shift, blue_bits;
  mask_shape(image->red_mask, &red_shift, &red_bits);
  mask_shape(image->green_mask, &green_shift, &green_bits);
  mask_shape(image->blue_mask, &blue_shift, &blue_bits);
  const int width = image->width;
  const int height = image->height;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      p[0] = channel(pixel, red_shift, red_bits);
      p[1] = channel(pixel, green_shift, green_bits);
      p[2] = channel(pixel, blue_shift, blue_bits);
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);

  std::FILE* file = std::fopen(out, "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "xcapture: cannot write %s\n", out);
    return 3;
  }
  std::fprintf(file, "P6\n%d %d\n255\n", width, height);
  const bool written = std::fwrite(rgb.data(), 1, rgb.size(), file) == rgb.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::fprintf(stderr, "xcapture: cannot write %s\n", out);
    return 3;
  }
  return 0;
}
