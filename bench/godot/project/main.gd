extends Node
# Builds the converted scene from scene.json, then draws it: with PRADERA_FRAMES=N in the
# environment it quits after N frames and prints how long they took (and saves the last frame
# to the PNG file PRADERA_SHOT names, if set).

var frames_wanted = 0
var frame = 0
var started = 0
var meshes = {}
var materials = {}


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
	var scene = parsed.result
	add_child(make_environment(scene))
	for o in scene["objects"]:
		add_child(make_node(o, scene["clips"]))
	var ui = CanvasLayer.new()
	var layer = Control.new()
	layer.set_script(load("res://ui_layer.gd"))
	layer.items = scene["ui"]
	layer.icons = scene["icons"]
	layer.rect_size = Vector2(scene["size"][0], scene["size"][1])
	ui.add_child(layer)
	add_child(ui)
	frames_wanted = int(OS.get_environment("PRADERA_FRAMES"))
	started = OS.get_ticks_usec()


func _process(_delta):
	frame += 1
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
