#version 330 core
// Sprites: the texture tinted by the vertex colour.
in vec2 vUV;
in vec4 vColor;

uniform sampler2D ts_diffuse;

out vec4 fragColor;

void main()
{
    fragColor = texture(ts_diffuse, vUV) * vColor;
}
