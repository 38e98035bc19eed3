{
    "Fragment Shader": "Particle.frag",
    "Vertex Shader": "Particle.vert"
}
