#version 330 core
// Sprites: the texture tinted by the vertex colour. Fully transparent texels are dropped so that they
// write no depth: a sprite sheet drawn early must not hide what is drawn behind its empty parts.
in vec2 vUV;
in vec4 vColor;

uniform sampler2D ts_diffuse;

out vec4 fragColor;

void main()
{
    fragColor = texture(ts_diffuse, vUV) * vColor;
    if (fragColor.a <= 0.0)
        discard;
}
