#version 330 core
// Particles: the texture tinted by the particle's colour.
in vec2 vUV;
in vec4 vColor;

uniform sampler2D ts_diffuse;
uniform vec4 color;

out vec4 fragColor;

void main()
{
    fragColor = texture(ts_diffuse, vUV) * vColor * color;
}
