/* The JPEG decoder of the import command: libjpeg-turbo, row by row straight
 * into the RGBA pixels, so that nothing but the picture itself is held. Its
 * errors unwind with longjmp, which is why this part is C. */
#include "frontend/batch/jpeg_decoder.h"

#include <setjmp.h>
#include <stdio.h>
#include <string.h>

/* jpeglib.h needs stdio.h before it. */
#include <jerror.h>
#include <jpeglib.h>

void* zuv_image_malloc(size_t size);
void zuv_image_free(void* p);

struct Failure {
  struct jpeg_error_mgr manager;
  jmp_buf back;
  int cut_short;
  int too_many_scans;
  int asked_to_end;
  int max_scans;
  char message[JMSG_LENGTH_MAX];
};

static void Fail(j_common_ptr cinfo) {
  struct Failure* f = (struct Failure*)cinfo->err;
  (*cinfo->err->format_message)(cinfo, f->message);
  longjmp(f->back, 1);
}

/* Running out of data is a file cut short, never a picture to fill in grey. */
static void Note(j_common_ptr cinfo, int level) {
  struct Failure* f = (struct Failure*)cinfo->err;
  if (level < 0 &&
      (cinfo->err->msg_code == JWRN_JPEG_EOF || cinfo->err->msg_code == JWRN_HIT_MARKER)) {
    f->cut_short = 1;
    longjmp(f->back, 1);
  }
}

static void Progress(j_common_ptr cinfo) {
  struct Failure* f = (struct Failure*)cinfo->err;
  if (((j_decompress_ptr)cinfo)->input_scan_number > f->max_scans) {
    f->too_many_scans = 1;
    longjmp(f->back, 1);
  }
  if (zuv_asked_to_end()) {
    f->asked_to_end = 1;
    longjmp(f->back, 1);
  }
}

static unsigned char Blend(unsigned char c, unsigned char k) {
  const unsigned t = (unsigned)c * k + 128;
  return (unsigned char)((t + (t >> 8)) >> 8);
}

int zuv_decode_jpeg(const unsigned char* data, size_t size, long memory_limit, int max_scans,
                    struct ZuvJpeg* out) {
  struct jpeg_decompress_struct cinfo;
  struct jpeg_progress_mgr progress;
  struct Failure failure;
  unsigned char* volatile pixels = NULL;
  memset(out, 0, sizeof *out);
  memset(&failure, 0, sizeof failure);
  failure.max_scans = max_scans;
  cinfo.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = Fail;
  failure.manager.emit_message = Note;
  if (setjmp(failure.back)) {
    jpeg_destroy_decompress(&cinfo);
    zuv_image_free(pixels);
    out->cut_short = failure.cut_short;
    out->too_many_scans = failure.too_many_scans;
    out->asked_to_end = failure.asked_to_end;
    snprintf(out->message, sizeof out->message, "%s", failure.message);
    return 0;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = memory_limit;
  progress.progress_monitor = Progress;
  cinfo.progress = &progress;
  jpeg_mem_src(&cinfo, data, (unsigned long)size);
  jpeg_read_header(&cinfo, TRUE);
  const int cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  const size_t width = cinfo.output_width, height = cinfo.output_height;
  pixels = zuv_image_malloc(width * height * 4);
  if (!pixels) {
    snprintf(failure.message, sizeof failure.message, "out of memory");
    longjmp(failure.back, 1);
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = pixels + (size_t)cinfo.output_scanline * width * 4;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  if (cmyk) {
    /* Adobe's files keep the inks inverted: each colour is its ink times the black. */
    for (size_t i = 0; i < width * height; ++i) {
      unsigned char* p = pixels + i * 4;
      const unsigned char k = p[3];
      p[0] = Blend(p[0], k);
      p[1] = Blend(p[1], k);
      p[2] = Blend(p[2], k);
      p[3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  out->pixels = pixels;
  out->width = (int)width;
  out->height = (int)height;
  return 1;
}
