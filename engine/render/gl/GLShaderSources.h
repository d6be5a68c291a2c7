// GLShaderSources: the GLSL of every program the OpenGL renderer links, kept
// apart from the drawing code so a shader reads as one piece and a phone build
// swaps only the preamble.
#pragma once

namespace engine {

class GLShaderSources {
public:
    // A vertex and fragment stage that link into one program; `name` goes into
    // error messages, `defines` between the preamble and both stages.
    struct Program {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* defines = "";
    };

    // The first lines of every stage (version and precision).
    static const char* Preamble();

    static const Program kMesh;  // sun and ambient light only
    // The same without the shadow map's tap, for what lies wholly beyond the
    // shadows' reach (the same picture there) or when there is no map: the tap
    // is an eighth of the hunting scene's frame on a software rasteriser.
    static const Program kMeshUnshadowed;
    static const Program kMeshLit;  // and up to four local lights
    static const Program kShadow;   // depth from the sun, for the shadow map
    static const Program kSky;
    static const Program kSkyFlatClouds;  // the clouds' cover as an even haze
    // The finished scene's picture into the window, its edges smoothed.
    static const Program kEdgeFilter;
    static const Program kLine;
    static const Program kOverlay;
};

}  // namespace engine
