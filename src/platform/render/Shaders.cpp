/*
 * Holds the GLSL bodies for the mesh, ribbon and UI passes and turns a vertex and fragment pair
 * into a linked program. The bodies carry no version line: buildProgram() sends both through
 * compile(), which puts shaderVersionLine() in front, so one text serves desktop GL and ES. Vertex
 * outputs meet fragment inputs by name at link time, and the attribute locations fixed in the
 * sources must agree with the vertex layouts of the code that draws. Building needs a current GL
 * context.
 */
#include "platform/render/Shaders.h"

namespace tether::render {

// GLSL wants the version directive ahead of everything but blanks and comments, so this has to be
// the first string handed to the driver. The newline ends the directive before the body starts.
const char* shaderVersionLine() {
#if defined(__EMSCRIPTEN__) || defined(__ANDROID__)
    // ES fragment shaders have no default precision for float, so the plain floats in the bodies
    // would not compile there without these lines.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
    return "#version 330 core\n";
#endif
}

// Lit, fogged surfaces of instanced shapes: one model matrix, normal matrix
// and colour per instance.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec3 aNormal0; // the normal matrix, worked out once per instance
layout(location = 8) in vec3 aNormal1;
layout(location = 9) in vec3 aNormal2;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Ambient light, up to eight point, spot or directional lights with a soft
// falloff to their range, then squared exponential fog.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uCamera;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uLightCount;
uniform vec4 uLightPosition[8];  // xyz; w: 0 point, 1 spot, 2 directional
uniform vec4 uLightDirection[8]; // xyz; w: cosine of the cone's half angle
uniform vec4 uLightColor[8];     // rgb times intensity; w: range
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 light = uAmbient;
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight;
        float falloff = 1.0;
        if (uLightPosition[i].w > 1.5) {
            toLight = -uLightDirection[i].xyz;
        } else {
            vec3 d = uLightPosition[i].xyz - vWorld;
            float dist = length(d);
            toLight = d / max(dist, 0.0001);
            float x = clamp(1.0 - dist / max(uLightColor[i].w, 0.0001), 0.0, 1.0);
            falloff = x * x;
            if (uLightPosition[i].w > 0.5) {
                float c = dot(-toLight, uLightDirection[i].xyz);
                float edge = uLightDirection[i].w;
                falloff *= smoothstep(edge, mix(edge, 1.0, 0.3), c);
            }
        }
        light += uLightColor[i].rgb * falloff * max(dot(n, toLight), 0.0);
    }
    vec3 lit = vColor.rgb * light;
    float f = uFogDensity * length(vWorld - uCamera);
    float seen = clamp(exp(-f * f), 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, lit, seen), vColor.a);
}
)";

// Cables and ropes: flat colour, fogged like the world around them.
const char* const kRibbonVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Fog follows the same formula as on meshes: a density of 0.02 at 50 units gives f = 1 and seen =
// exp(-1), about 0.37, so 37% of the ribbon's own colour is left. Alpha is not fogged.
const char* const kRibbonFragment = R"(
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    float f = uFogDensity * length(vWorld - uCamera);
    float seen = clamp(exp(-f * f), 0.0, 1.0);
    fragColor = vec4(mix(uFogColor, vColor.rgb, seen), vColor.a);
}
)";

// UI quads in window pixels (origin at the bottom left), a texture tinted.
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The product lets one shader serve all widgets: a white texel leaves the vertex colour as it is,
// and white text with coverage in alpha comes out in the tint with soft edges.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

namespace {

// The caller owns the shader returned. `error` is written only on failure, so a success leaves an
// earlier message in place.
GLuint compile(GLenum kind, const char* body, std::string& error) {
    const char* parts[] = {shaderVersionLine(), body};
    GLuint s = glCreateShader(kind);
    // Null lengths mean that both strings end at their zero byte; the driver reads them as one
    // source.
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

// The caller owns the program and deletes it. The first stage that fails ends the build, so
// `error` names that one alone.
GLuint buildProgram(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        // No program holds the vertex shader yet, so it has to be deleted by hand on this path.
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked here and go away with the program, so neither the success
    // path nor the failed link has to free them later.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace tether::render
