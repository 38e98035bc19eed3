#version 330 core
// Text: glyph quads carry atlas coordinates measured from the atlas's bottom row, while the atlas image is
// stored top row first, so v is flipped.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

uniform mat4 mtxViewProj;
uniform mat4 mtxModel;
uniform mat4 mtxTexture;

out vec2 vUV;
out vec4 vColor;

void main()
{
    gl_Position = mtxViewProj * mtxModel * vec4(aPosition, 1.0);
    vUV = (mtxTexture * vec4(aUV.x, 1.0 - aUV.y, 0.0, 1.0)).xy;
    vColor = aColor;
}
