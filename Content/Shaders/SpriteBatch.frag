#version 330 core
// Batched sprites: the texture tinted by the vertex colour. They are drawn in depth order without the depth
// buffer, so a fully transparent texel blends to nothing and needs no discard.
in vec2 vUV;
in vec4 vColor;

uniform sampler2D ts_diffuse;

out vec4 fragColor;

void main()
{
    fragColor = texture(ts_diffuse, vUV) * vColor;
}
