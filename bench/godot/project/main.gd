extends Node
# Builds the converted scene from scene.json, then draws it: with PRADERA_FRAMES=N in the
# environment it quits after N frames and prints how long they took (and saves the last frame
# to the PNG file PRADERA_SHOT names, if set). A recorded scene ("frames") is played back one
# recorded frame a drawn frame: bodies placed, camera moved, the interface redrawn when it changed.

var frames_wanted = 0
var frame = 0
var started = 0
var meshes = {}
var materials = {}
var scene = {}
var ui_layer = null
var bodies = {}
var camera = null
var array_meshes = []
var looks = []
var spots = null


func _ready():
	var f = File.new()
	if f.open("res://scene.json", File.READ) != OK:
		printerr("main.gd: cannot read res://scene.json")
		get_tree().quit(2)
		return
	var parsed = JSON.parse(f.get_as_text())
	f.close()
	if parsed.error != OK:
		printerr("main.gd: scene.json line %d: %s" % [parsed.error_line, parsed.error_string])
		get_tree().quit(2)
		return
	scene = parsed.result
	add_child(make_environment(scene))
	for o in scene["objects"]:
		add_child(make_node(o, scene["clips"]))
	if scene.has("frames"):
		make_recorded(scene)
	var ui = CanvasLayer.new()
	ui_layer = Control.new()
	ui_layer.set_script(load("res://ui_layer.gd"))
	ui_layer.items = scene["ui"]
	ui_layer.icons = scene["icons"]
	ui_layer.rect_size = Vector2(scene["size"][0], scene["size"][1])
	ui.add_child(ui_layer)
	add_child(ui)
	frames_wanted = int(OS.get_environment("PRADERA_FRAMES"))
	started = OS.get_ticks_usec()


func _process(_delta):
	frame += 1
	if scene.has("frames"):
		play(scene["frames"][min(frame, scene["frames"].size()) - 1])
	if frames_wanted > 0 and frame >= frames_wanted:
		var seconds = (OS.get_ticks_usec() - started) / 1e6
		var shot = OS.get_environment("PRADERA_SHOT")
		if shot != "":
			var image = get_viewport().get_texture().get_data()
			image.flip_y()
			image.save_png(shot)
		print("godot: %d frames in %.3f s, %s, %d vertices and %d draw calls a frame" % [frame, seconds,
				OS.get_video_driver_name(OS.get_current_video_driver()),
				Performance.get_monitor(Performance.RENDER_VERTICES_IN_FRAME),
				Performance.get_monitor(Performance.RENDER_DRAW_CALLS_IN_FRAME)])
		get_tree().quit()


func colour(c):
	return Color(c[0], c[1], c[2], c[3])


func make_environment(scene):
	var env = Environment.new()
	env.background_mode = Environment.BG_COLOR
	env.background_color = colour(scene["sky"])
	env.ambient_light_color = colour(scene["ambient"])
	env.ambient_light_energy = 1.0
	env.ambient_light_sky_contribution = 0.0
	env.fog_enabled = true
	env.fog_color = colour(scene["fog"])
	env.fog_depth_begin = 0.0
	env.fog_depth_end = 600.0
	env.fog_depth_curve = 2.0
	var we = WorldEnvironment.new()
	we.environment = env
	return we


func mesh_for(m):
	var key = to_json(m)
	if meshes.has(key):
		return meshes[key]
	var mesh
	match m["kind"]:
		"box":
			mesh = CubeMesh.new()
			mesh.size = Vector3.ONE
			mesh.subdivide_width = m["cells"] - 1
			mesh.subdivide_height = m["cells"] - 1
			mesh.subdivide_depth = m["cells"] - 1
		"plane":
			mesh = PlaneMesh.new()
			mesh.size = Vector2(10, 10)
			mesh.subdivide_width = m["cells"] - 1
			mesh.subdivide_depth = m["cells"] - 1
		"sphere":
			# Godot's rings are the inner circles of latitude: one fewer than the bands.
			mesh = SphereMesh.new()
			mesh.radius = 0.5
			mesh.height = 1.0
			mesh.radial_segments = m["slices"]
			mesh.rings = m["stacks"] - 1
		"capsule":
			mesh = CapsuleMesh.new()
			mesh.radius = 0.5
			mesh.mid_height = 1.0
			mesh.radial_segments = m["slices"]
			mesh.rings = m["stacks"] / 2 - 1
		"cylinder", "cone":
			mesh = CylinderMesh.new()
			mesh.height = 2.0 if m["kind"] == "cylinder" else 1.0
			mesh.bottom_radius = 0.5
			mesh.top_radius = 0.5 if m["kind"] == "cylinder" else 0.0
			mesh.radial_segments = m["slices"]
			mesh.rings = 0
	meshes[key] = mesh
	return mesh


func material_for(m):
	var key = to_json(m)
	if materials.has(key):
		return materials[key]
	var mat = SpatialMaterial.new()
	mat.albedo_color = colour(m["color"])
	mat.roughness = 0.6
	mat.flags_unshaded = m["unlit"]
	mat.flags_transparent = m["color"][3] < 1.0
	materials[key] = mat
	return mat


func make_node(o, clips):
	var n
	if o.has("mesh"):
		n = MeshInstance.new()
		n.mesh = mesh_for(o["mesh"])
		n.material_override = material_for(o["material"])
		n.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_OFF
	else:
		n = Spatial.new()
	n.name = o["name"]
	n.visible = o["visible"]
	n.translation = Vector3(o["position"][0], o["position"][1], o["position"][2])
	n.rotation_degrees = Vector3(o["rotation"][0], o["rotation"][1], o["rotation"][2])
	n.scale = Vector3(o["scale"][0], o["scale"][1], o["scale"][2])
	if o.has("camera"):
		var cam = Camera.new()
		cam.fov = o["camera"]["fov"]
		cam.near = o["camera"]["near"]
		cam.far = o["camera"]["far"]
		cam.current = true
		n.add_child(cam)
	if o.has("light"):
		var sun = DirectionalLight.new()
		sun.light_color = colour(o["light"]["color"])
		sun.light_energy = o["light"]["energy"]
		sun.shadow_enabled = false
		n.add_child(sun)
	for c in o["children"]:
		n.add_child(make_node(c, clips))
	if o.has("clip"):
		n.add_child(make_player(clips[o["clip"]]))
	return n


# A clip of the game as Godot's own animation: linear value tracks on the posed children, with
# paths from the player's parent (its default root), the animated object.
func make_player(clip):
	var anim = Animation.new()
	anim.length = clip["length"]
	anim.loop = clip["loop"]
	for t in clip["tracks"]:
		var path = t["path"] if t["path"] != "" else "."
		for field in [["positions", "translation"], ["eulers", "rotation_degrees"], ["scales", "scale"]]:
			if not t.has(field[0]):
				continue
			var track = anim.add_track(Animation.TYPE_VALUE)
			anim.track_set_path(track, NodePath("%s:%s" % [path, field[1]]))
			anim.track_set_interpolation_type(track, Animation.INTERPOLATION_LINEAR)
			anim.value_track_set_update_mode(track, Animation.UPDATE_CONTINUOUS)
			var values = t[field[0]]
			for i in range(min(values.size(), t["times"].size())):
				anim.track_insert_key(track, t["times"][i], Vector3(values[i][0], values[i][1], values[i][2]))
	var player = AnimationPlayer.new()
	player.name = "ClipPlayer"
	player.add_animation("clip", anim)
	player.autoplay = "clip"
	return player


func transform_of(m):
	return Transform(Vector3(m[0], m[1], m[2]), Vector3(m[3], m[4], m[5]), Vector3(m[6], m[7], m[8]),
			Vector3(m[9], m[10], m[11]))


func vectors3(flat):
	var out = PoolVector3Array()
	out.resize(flat.size() / 3)
	for i in range(out.size()):
		out[i] = Vector3(flat[3 * i], flat[3 * i + 1], flat[3 * i + 2])
	return out


func vectors2(flat):
	var out = PoolVector2Array()
	out.resize(flat.size() / 2)
	for i in range(out.size()):
		out[i] = Vector2(flat[2 * i], flat[2 * i + 1])
	return out


func array_mesh(m):
	var arrays = []
	arrays.resize(Mesh.ARRAY_MAX)
	arrays[Mesh.ARRAY_VERTEX] = vectors3(m["vertices"])
	arrays[Mesh.ARRAY_NORMAL] = vectors3(m["normals"])
	if m["uvs"].size() > 0:
		arrays[Mesh.ARRAY_TEX_UV] = vectors2(m["uvs"])
	arrays[Mesh.ARRAY_INDEX] = PoolIntArray(m["indices"])
	var mesh = ArrayMesh.new()
	mesh.add_surface_from_arrays(Mesh.PRIMITIVE_TRIANGLES, arrays)
	return mesh


func image_texture(size, text, mipmaps, repeat):
	var image = Image.new()
	image.create_from_data(size, size, false, Image.FORMAT_RGBA8, Marshalls.base64_to_raw(text))
	var flags = Texture.FLAG_FILTER
	if mipmaps:
		image.generate_mipmaps()
		flags |= Texture.FLAG_MIPMAPS
	if repeat:
		flags |= Texture.FLAG_REPEAT
	var texture = ImageTexture.new()
	texture.create_from_image(image, flags)
	return texture


# The ground as the game's shader draws it: the blended colour, brightened or darkened by the
# tiling detail of the layers under it, lit and fogged by the engine.
const GROUND = """
shader_type spatial;
uniform sampler2D colour;
uniform sampler2D slots;
uniform sampler2D detail;
uniform float tiling;
void fragment() {
	vec4 d = texture(detail, UV * tiling) * (255.0 / 128.0) - 1.0;
	ALBEDO = texture(colour, UV).rgb * (1.0 + dot(texture(slots, UV), d));
	ROUGHNESS = 1.0;
}
"""


func make_ground(t):
	var shader = Shader.new()
	shader.code = GROUND
	var mat = ShaderMaterial.new()
	mat.shader = shader
	mat.set_shader_param("colour", image_texture(t["mapSize"], t["colour"], false, false))
	mat.set_shader_param("slots", image_texture(t["mapSize"], t["slots"], false, false))
	mat.set_shader_param("detail", image_texture(t["detailSize"], t["detail"], true, true))
	mat.set_shader_param("tiling", t["tiling"])
	var ground = MeshInstance.new()
	ground.name = "Terrain"
	ground.mesh = array_mesh(t)
	ground.material_override = mat
	ground.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_OFF
	return ground


# Blob shadows and particles: soft round spots, blended over the world and writing no depth.
const SPOT = """
shader_type spatial;
render_mode unshaded, depth_draw_never, cull_disabled, blend_mix;
void fragment() {
	ALBEDO = COLOR.rgb;
	ALPHA = COLOR.a * (1.0 - smoothstep(0.2, 1.0, length(UV * 2.0 - 1.0)));
}
"""


func make_recorded(s):
	for m in s["meshes"]:
		array_meshes.append(array_mesh(m))
	var textures = []
	for t in s["textures"]:
		textures.append(image_texture(t["size"], t["rgba"], true, true))
	for l in s["looks"]:
		var mat = SpatialMaterial.new()
		mat.albedo_color = colour(l["color"])
		mat.roughness = 0.6 if l["specular"] > 0 else 1.0
		mat.flags_unshaded = l["unlit"]
		mat.flags_transparent = l["color"][3] < 1.0
		if l.has("texture"):
			mat.albedo_texture = textures[l["texture"]]
			mat.uv1_scale = Vector3(l["tiling"][0], l["tiling"][1], 1)
		looks.append(mat)
	var sun = DirectionalLight.new()
	var travel = Vector3(s["light"]["travel"][0], s["light"]["travel"][1], s["light"]["travel"][2])
	sun.transform = Transform().looking_at(travel, Vector3.UP if abs(travel.y) < 0.99 else Vector3.FORWARD)
	sun.light_color = colour(s["light"]["color"])
	sun.shadow_enabled = false
	add_child(sun)
	if s.has("terrain"):
		add_child(make_ground(s["terrain"]))
	camera = Camera.new()
	camera.current = true
	add_child(camera)
	spots = ImmediateGeometry.new()
	spots.material_override = ShaderMaterial.new()
	spots.material_override.shader = Shader.new()
	spots.material_override.shader.code = SPOT
	spots.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_OFF
	add_child(spots)


# The world's quads laid out again, as the game's renderer does each frame.
func draw_spots(quads):
	spots.clear()
	if quads.empty():
		return
	spots.begin(Mesh.PRIMITIVE_TRIANGLES)
	for q in quads:
		var o = Vector3(q[0], q[1], q[2])
		var a = Vector3(q[3], q[4], q[5])
		var b = Vector3(q[6], q[7], q[8])
		var corners = [o - a - b, o + a - b, o + a + b, o - a + b]
		var uvs = [Vector2(0, 0), Vector2(1, 0), Vector2(1, 1), Vector2(0, 1)]
		spots.set_color(Color(q[9], q[10], q[11], q[12]))
		for i in [0, 1, 2, 0, 2, 3]:
			spots.set_uv(uvs[i])
			spots.add_vertex(corners[i])
	spots.end()


func play(f):
	var cam = f["camera"]
	camera.transform = transform_of(cam["transform"])
	camera.fov = cam["fov"]
	camera.near = cam["near"]
	camera.far = cam["far"]
	for key in f["gone"]:
		if bodies.has(key):
			bodies[key].queue_free()
			bodies.erase(key)
	for it in f["items"]:
		var body = bodies.get(it[0])
		if body == null:
			body = MeshInstance.new()
			body.cast_shadow = GeometryInstance.SHADOW_CASTING_SETTING_OFF
			add_child(body)
			bodies[it[0]] = body
		body.mesh = array_meshes[it[1]]
		body.material_override = looks[it[2]]
		body.transform = transform_of(it[3])
	if f.has("quads"):
		draw_spots(f["quads"])
	if f.has("ui"):
		ui_layer.items = f["ui"]
		ui_layer.update()
