#version 330 core
// VertexTransform.vert for many plain sprites in one draw: mtxModel comes per instance, mtxTexture is the
// identity. The expressions match VertexTransform.vert so both paths give the same pixels.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;  // locations 3..6

uniform mat4 mtxViewProj;

out vec2 vUV;
out vec4 vColor;

void main()
{
    gl_Position = mtxViewProj * aModel * vec4(aPosition, 1.0);
    vUV = vec2(aUV.x, 1.0 - aUV.y);
    vColor = aColor;
}
