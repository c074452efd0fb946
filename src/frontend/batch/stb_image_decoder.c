/* The image decoder of the import command: stb_image from the system's
 * libstb-dev, compiled here so that only the formats the command reads are in
 * it and so that the fuzzer sees into it. */
#include <stddef.h>

/* Its memory comes from the import command, which caps what one decode holds. */
void* zuv_image_malloc(size_t size);
void* zuv_image_realloc(void* p, size_t size);
void zuv_image_free(void* p);
#define STBI_MALLOC(size) zuv_image_malloc(size)
#define STBI_REALLOC(p, size) zuv_image_realloc(p, size)
#define STBI_FREE(p) zuv_image_free(p)

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb/stb_image.h>
