/* Decoding one JPEG into RGBA pixels, for the image decoder. */
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

struct ZuvJpeg {
  unsigned char* pixels; /* 4 bytes a pixel; freed with zuv_image_free */
  int width, height;
  int cut_short;      /* the data ended before the image did */
  int too_many_scans; /* more scans than allowed */
  int asked_to_end;   /* stopped because the user asked the command to end */
  char message[200];  /* why it failed otherwise */
};

/* 1 with the pixels in `out`, 0 with the reason there. Holds no more than
 * `memory_limit` bytes of its own besides the pixels, and stops at a scan past
 * `max_scans`. */
/* Nonzero once the user has asked the command to end; looked at as the decoding
 * goes, so that a large picture stops within a few rows. */
int zuv_asked_to_end(void);

int zuv_decode_jpeg(const unsigned char* data, size_t size, long memory_limit, int max_scans,
                    struct ZuvJpeg* out);

#ifdef __cplusplus
}
#endif
