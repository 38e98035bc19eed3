#version 330 core
// Plain sprites written by the CPU as world-space corners with their final texture coordinates: only the
// camera is left to apply. The position's w comes from the vertex fetch (1), as VertexTransform.vert's
// does from its model matrix, so both paths round alike.
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

uniform mat4 mtxViewProj;

out vec2 vUV;
out vec4 vColor;

void main()
{
    gl_Position = mtxViewProj * aPosition;
    vUV = aUV;
    vColor = aColor;
}
