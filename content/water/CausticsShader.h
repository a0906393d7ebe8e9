#pragma once
// "Hidden/Skerry/Caustics": the caustic light of the shallows, drawn on the water feature's
// horizontal quad and multiplied onto the picture (white where it changes nothing).
//
// Per pixel it takes the scene point under it from "_CameraDepthTexture" and, where that
// point is at or under the water, two scrolling samples of "_CausticMap" at "_Size" x 0.35
// tiles per metre (a tile about 11 m wide at the default 0.25), projected along the sun
// ("_MainLightDir", its local-to-world matrix), their minimum. The strength fades in at the
// shore, falls off with the water's depth ("_BlendDistance" metres: half left at that depth,
// a fifth at twice it, none at four times) and with distance from the camera. The water's
// depth comes from the sea's global "_WaterDepthMap" (r = depth / 40 m) over the world
// rectangle "_WaterDepthRect" (min x, min z, size x, size z) and from how far under the
// surface (y = 0) the point itself lies; outside that rectangle, or without it, there are
// no caustics. Pixels it leaves alone are discarded (no blend). Keyword "_DEBUG": the factor
// itself, white where nothing changes, to draw over the picture.
// Blend factors from "_SrcBlend" / "_DstBlend" (default destination colour / zero).
namespace content {

// Registers the shader under its name (again: replaces it). Idempotent.
void registerCausticsShader();

}  // namespace content
