#version 330 core
// Text: the one-channel glyph atlas is the coverage; the vertex colour gives the ink.
in vec2 vUV;
in vec4 vColor;

uniform sampler2D ts_diffuse;

out vec4 fragColor;

void main()
{
    fragColor = vec4(vColor.rgb, vColor.a * texture(ts_diffuse, vUV).r);
}
