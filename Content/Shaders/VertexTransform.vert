#version 330 core
// The engine's shared vertex stage: object space -> world (mtxModel) -> clip space (mtxViewProj).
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
    // Placed first, then seen: the order the sprite batch computes in, so both give the same pixels.
    gl_Position = mtxViewProj * (mtxModel * vec4(aPosition, 1.0));
    // Images are stored top row first while v = 1 is a quad's top edge: flipping v keeps images upright, and
    // the texture transform then counts sprite-sheet rows from the image's top row.
    vUV = (mtxTexture * vec4(aUV.x, 1.0 - aUV.y, 0.0, 1.0)).xy;
    vColor = aColor;
}
