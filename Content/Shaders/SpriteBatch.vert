#version 330 core
// VertexTransform.vert for many sprites in one draw: mtxModel and mtxTexture come per instance.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;    // locations 3..6
layout(location = 7) in mat4 aTexture;  // locations 7..10

uniform mat4 mtxViewProj;

out vec2 vUV;
out vec4 vColor;

void main()
{
    gl_Position = mtxViewProj * aModel * vec4(aPosition, 1.0);
    vUV = (aTexture * vec4(aUV.x, 1.0 - aUV.y, 0.0, 1.0)).xy;
    vColor = aColor;
}
