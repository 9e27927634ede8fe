// Prints librsvg's geometry of elements of an SVG file, for the tests that
// compare our geometry with it:
//
//   svg_rsvg_geometry FILE WIDTH HEIGHT ID...
//
// One line per id: "ID INK_X INK_Y INK_W INK_H LOGICAL_X LOGICAL_Y LOGICAL_W
// LOGICAL_H", the rectangles of the element (with its transforms) when the
// drawing is fitted into a viewport of WIDTH by HEIGHT at the origin; "ID
// error MESSAGE" when librsvg cannot tell.

#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FILE WIDTH HEIGHT ID...\n", argv[0]);
        return 2;
    }
    GError *error = nullptr;
    RsvgHandle *handle = rsvg_handle_new_from_file(argv[1], &error);
    if (!handle) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error ? error->message : "cannot be read");
        return 1;
    }
    const RsvgRectangle viewport { 0, 0, std::atof(argv[2]), std::atof(argv[3]) };
    for (int i = 4; i < argc; ++i) {
        const std::string id = std::string("#") + argv[i];
        RsvgRectangle ink {};
        RsvgRectangle logical {};
        GError *failure = nullptr;
        if (rsvg_handle_get_geometry_for_layer(handle, id.c_str(), &viewport, &ink, &logical, &failure)) {
            std::printf("%s %.6f %.6f %.6f %.6f %.6f %.6f %.6f %.6f\n", argv[i], ink.x, ink.y,
                ink.width, ink.height, logical.x, logical.y, logical.width, logical.height);
        } else {
            std::printf("%s error %s\n", argv[i], failure ? failure->message : "unknown");
            if (failure)
                g_error_free(failure);
        }
    }
    g_object_unref(handle);
    return 0;
}
