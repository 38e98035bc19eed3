#version 330 core
// Particles: the unit quad scaled to a particle and placed at "position" (world units).
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

uniform mat4 mtxViewProj;
uniform vec2 position;

const float kParticleSize = 8.0;

out vec2 vUV;
out vec4 vColor;

void main()
{
    gl_Position = mtxViewProj * vec4(position + aPosition.xy * kParticleSize, aPosition.z, 1.0);
    vUV = vec2(aUV.x, 1.0 - aUV.y);
    vColor = aColor;
}
