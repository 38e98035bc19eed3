#version 330 core
// Particles: the unit quad scaled to a particle and placed at "position" plus the particle's offset (world
// units), tinted by the particle's colour. One draw per particle sets the uniforms and leaves the particle
// attributes at no offset and white; the batched draw does the reverse. Both give the same pixels.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aInstancePosition;
layout(location = 4) in vec4 aInstanceColor;

uniform mat4 mtxViewProj;
uniform vec2 position;
uniform float particleSize;

out vec2 vUV;
out vec4 vColor;

void main()
{
    gl_Position = mtxViewProj * vec4(position + aInstancePosition + aPosition.xy * particleSize, aPosition.z, 1.0);
    vUV = vec2(aUV.x, 1.0 - aUV.y);
    vColor = aColor * aInstanceColor;
}
