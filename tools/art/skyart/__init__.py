"""Skyway Stunts art build: every model, material and texture of assets/models, from parameters."""
