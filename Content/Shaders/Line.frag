#version 330 core
// Debug lines: the vertex colour as it is.
in vec2 vUV;
in vec4 vColor;

out vec4 fragColor;

void main()
{
    fragColor = vColor;
}
