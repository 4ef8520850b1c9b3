#!/usr/bin/python3
"""Writes the smart-mask contract models: tiny ONNX graphs with the real networks' input
and output names and shapes. The encoder keeps a 256 x 256 brightness map inside
"vision_feat"; the prompter answers the bright object under the first click, cut to a
disc around it; the propagator answers the bright pixels near where the memory's masks
lie; the memory encoder remembers the mask itself. Also writes the broken variants that
the failure paths need. Usage: make_contract_models.py OUTPUT_FOLDER"""

import json
import os
import sys

import numpy as np
import onnx
from onnx import TensorProto, helper, numpy_helper

OPSET = 17
DISC_RADIUS = 32.0  # mask cells
FOLLOW_REACH = 16   # mask cells a remembered mask is grown by
SLOW_STEPS = 5000   # products of 512 x 512 in the slow encoder, tens of seconds on two cores


def tensor_input(name, shape):
    return helper.make_tensor_value_info(name, TensorProto.FLOAT, shape)


def const(name, values, dtype=np.float32):
    return numpy_helper.from_array(np.asarray(values, dtype=dtype), name)


def save(graph_nodes, name, inputs, outputs, initializers, folder, file_name):
    graph = helper.make_graph(graph_nodes, name, inputs, outputs, initializers)
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)])
    model.ir_version = 8
    onnx.checker.check_model(model)
    onnx.save(model, os.path.join(folder, file_name))


def brightness_nodes(feature_name, out):
    """The 256 x 256 brightness map back out of "vision_feat"."""
    return [
        helper.make_node("Slice", [feature_name, "bright_starts", "bright_ends", "bright_axes"], ["bright_planes"]),
        helper.make_node("DepthToSpace", ["bright_planes"], [out], blocksize=4, mode="DCR"),
    ], [const("bright_starts", [0], np.int64), const("bright_ends", [16], np.int64),
        const("bright_axes", [1], np.int64)]


def encoder(folder, file_name="FrameEncoder.onnx", drop_output=None, slow=False):
    nodes = [
        helper.make_node("ReduceMean", ["image"], ["gray"], axes=[1], keepdims=1),
        helper.make_node("AveragePool", ["gray"], ["bright"], kernel_shape=[4, 4], strides=[4, 4]),
        helper.make_node("SpaceToDepth", ["bright"], ["planes"], blocksize=4),
        helper.make_node("Pad", ["planes", "feat_pads"], ["vision_feat"]),
        helper.make_node("Mul", ["vision_feat", "zero"], ["vision_pos_plain"]),
        helper.make_node("Mul", ["bright", "zero"], ["bright_zero"]),
        helper.make_node("Expand", ["bright_zero", "s0_shape"], ["feat_s0"]),
        helper.make_node("AveragePool", ["bright_zero"], ["half_zero"], kernel_shape=[2, 2], strides=[2, 2]),
        helper.make_node("Expand", ["half_zero", "s1_shape"], ["feat_s1"]),
    ]
    inits = [
        const("feat_pads", [0, 0, 0, 0, 0, 240, 0, 0], np.int64),
        const("zero", 0.0),
        const("s0_shape", [1, 32, 256, 256], np.int64),
        const("s1_shape", [1, 64, 128, 128], np.int64),
    ]
    if slow:
        # A long chain of products whose result is multiplied away: the same answer,
        # seconds of work, so that a stop can be seen to end a run early.
        rng = np.random.default_rng(7)
        inits.append(const("slow_weight", rng.standard_normal((512, 512)) / 22.6))
        nodes.append(helper.make_node("Slice", ["image", "slow_starts", "slow_ends", "slow_axes"], ["slow_0"]))
        inits += [const("slow_starts", [0, 0, 0], np.int64), const("slow_ends", [1, 512, 512], np.int64),
                  const("slow_axes", [1, 2, 3], np.int64)]
        for i in range(SLOW_STEPS):
            nodes.append(helper.make_node("MatMul", [f"slow_{i}", "slow_weight"], [f"slow_{i + 1}"]))
        nodes += [
            helper.make_node("ReduceMean", [f"slow_{SLOW_STEPS}"], ["slow_mean"], keepdims=1),
            helper.make_node("Mul", ["slow_mean", "zero"], ["slow_zero"]),
            helper.make_node("Add", ["vision_pos_plain", "slow_zero"], ["vision_pos"]),
        ]
    else:
        nodes.append(helper.make_node("Identity", ["vision_pos_plain"], ["vision_pos"]))
    outputs = [tensor_input("vision_feat", [1, 256, 64, 64]), tensor_input("vision_pos", [1, 256, 64, 64]),
               tensor_input("feat_s0", [1, 32, 256, 256]), tensor_input("feat_s1", [1, 64, 128, 128])]
    outputs = [o for o in outputs if o.name != drop_output]
    save(nodes, "FrameEncoder", [tensor_input("image", [1, 3, 1024, 1024])], outputs, inits, folder, file_name)


def feature_inputs(names):
    shapes = {"vision_feat": [1, 256, 64, 64], "vision_pos": [1, 256, 64, 64],
              "feat_s0": [1, 32, 256, 256], "feat_s1": [1, 64, 128, 128]}
    return [tensor_input(n, shapes[n]) for n in names]


def decoder_tail(mask_name, nodes, mask_side):
    nodes += [
        helper.make_node("ReduceMax", [mask_name], ["score_max"], keepdims=0),
        helper.make_node("Reshape", ["score_max", "score_shape"], ["object_score"]),
        helper.make_node("Mul", ["score_max", "zero"], ["pointer_zero"]),
        helper.make_node("Expand", ["pointer_zero", "pointer_shape"], ["object_pointer"]),
    ]
    inits = [const("score_shape", [1, 1], np.int64), const("pointer_shape", [1, 1, 256], np.int64),
             const("zero", 0.0)]
    outputs = [tensor_input("mask", [1, 1, mask_side, 256]), tensor_input("object_score", [1, 1]),
               tensor_input("object_pointer", [1, 1, 256])]
    return inits, outputs


def prompter(folder, file_name="Prompter.onnx", mask_side=256):
    """The bright object under the first click, cut to a disc around it; for a box (first
    label 2) the disc sits at the box's centre and reaches its corners."""
    bright, bright_inits = brightness_nodes("vision_feat", "bright")
    nodes = bright + [
        helper.make_node("Mul", ["points", "to_cells"], ["cell_points"]),
        helper.make_node("Slice", ["cell_points", "first_start", "first_end", "point_axis"], ["first"]),
        helper.make_node("Slice", ["cell_points", "second_start", "second_end", "point_axis"], ["second"]),
        helper.make_node("Add", ["first", "second"], ["corner_sum"]),
        helper.make_node("Mul", ["corner_sum", "half"], ["box_centre"]),
        helper.make_node("Sub", ["second", "first"], ["diagonal"]),
        helper.make_node("Mul", ["diagonal", "half"], ["half_diagonal"]),
        helper.make_node("Mul", ["half_diagonal", "half_diagonal"], ["half_diagonal2"]),
        helper.make_node("ReduceSum", ["half_diagonal2", "last_axis"], ["reach2"], keepdims=1),
        helper.make_node("Slice", ["labels", "first_start", "first_end", "point_axis"], ["first_label"]),
        helper.make_node("Equal", ["first_label", "box_label"], ["is_box_flat"]),
        helper.make_node("Reshape", ["is_box_flat", "flag_shape"], ["is_box"]),
        helper.make_node("Where", ["is_box", "box_centre", "first"], ["centre"]),
        helper.make_node("Max", ["reach2", "radius2"], ["box_radius2"]),
        helper.make_node("Where", ["is_box", "box_radius2", "radius2_3d"], ["disc_radius2"]),
        helper.make_node("Slice", ["centre", "x_start", "x_end", "last_axis"], ["px"]),
        helper.make_node("Slice", ["centre", "y_start", "y_end", "last_axis"], ["py"]),
        helper.make_node("Reshape", ["px", "scalar4"], ["px4"]),
        helper.make_node("Reshape", ["py", "scalar4"], ["py4"]),
        helper.make_node("Reshape", ["disc_radius2", "scalar4"], ["r4"]),
        helper.make_node("Sub", ["columns", "px4"], ["dx"]),
        helper.make_node("Sub", ["rows", "py4"], ["dy"]),
        helper.make_node("Mul", ["dx", "dx"], ["dx2"]),
        helper.make_node("Mul", ["dy", "dy"], ["dy2"]),
        helper.make_node("Add", ["dx2", "dy2"], ["d2"]),
        helper.make_node("Sub", ["r4", "d2"], ["inside"]),
        helper.make_node("Div", ["inside", "radius"], ["disc"]),
        helper.make_node("Mul", ["bright", "gain"], ["bright_logits"]),
        helper.make_node("Min", ["disc", "bright_logits"], ["full_mask"]),
    ]
    mask_name = "full_mask"
    if mask_side != 256:
        nodes.append(helper.make_node("Slice", ["full_mask", "cut_start", "cut_end", "cut_axis"], ["cut_mask"]))
        bright_inits += [const("cut_start", [0], np.int64), const("cut_end", [mask_side], np.int64),
                         const("cut_axis", [2], np.int64)]
        mask_name = "cut_mask"
    nodes.append(helper.make_node("Identity", [mask_name], ["mask"]))
    inits, outputs = decoder_tail("mask", nodes, mask_side)
    cells = np.arange(256, dtype=np.float32) + 0.5
    inits += bright_inits + [
        const("to_cells", 256.0 / 1024.0), const("half", 0.5),
        const("first_start", [0], np.int64), const("first_end", [1], np.int64),
        const("second_start", [1], np.int64), const("second_end", [2], np.int64), const("point_axis", [1], np.int64),
        const("x_start", [0], np.int64), const("x_end", [1], np.int64),
        const("y_start", [1], np.int64), const("y_end", [2], np.int64), const("last_axis", [2], np.int64),
        const("box_label", 2.0), const("flag_shape", [1, 1, 1], np.int64),
        const("radius2_3d", np.full((1, 1, 1), DISC_RADIUS * DISC_RADIUS)),
        const("scalar4", [1, 1, 1, 1], np.int64),
        const("columns", cells.reshape(1, 1, 1, 256)), const("rows", cells.reshape(1, 1, 256, 1)),
        const("radius2", DISC_RADIUS * DISC_RADIUS), const("radius", DISC_RADIUS), const("gain", 4.0),
    ]
    inputs = feature_inputs(["vision_feat", "feat_s0", "feat_s1"]) + [
        tensor_input("points", [1, 16, 2]), tensor_input("labels", [1, 16]),
        tensor_input("mask_prompt", [1, 1, 256, 256]), tensor_input("mask_weight", [1]),
        tensor_input("multimask", [1]), tensor_input("level", [1])]
    save(nodes, "Prompter", inputs, outputs, inits, folder, file_name)


def propagator(folder):
    bright, bright_inits = brightness_nodes("vision_feat", "bright")
    nodes = bright + [
        helper.make_node("Slice", ["memory", "mem_start", "mem_end", "mem_axis"], ["spatial"]),
        helper.make_node("Reshape", ["spatial", "slots_shape"], ["slots"]),
        helper.make_node("ReduceMax", ["slots"], ["remembered_half"], axes=[0], keepdims=1),
        helper.make_node("Reshape", ["remembered_half", "rows_apart"], ["rows_apart_t"]),
        helper.make_node("Expand", ["rows_apart_t", "rows_doubled"], ["rows_doubled_t"]),
        helper.make_node("Reshape", ["rows_doubled_t", "mask_shape"], ["remembered"]),
        helper.make_node("MaxPool", ["remembered"], ["grown_rows"], kernel_shape=[1, 2 * FOLLOW_REACH + 1],
                         pads=[0, FOLLOW_REACH, 0, FOLLOW_REACH]),
        helper.make_node("MaxPool", ["grown_rows"], ["near"], kernel_shape=[2 * FOLLOW_REACH + 1, 1],
                         pads=[FOLLOW_REACH, 0, FOLLOW_REACH, 0]),
        helper.make_node("Greater", ["near", "half"], ["is_near"]),
        helper.make_node("Mul", ["bright", "gain"], ["bright_logits"]),
        helper.make_node("Where", ["is_near", "bright_logits", "background"], ["mask"]),
    ]
    inits, outputs = decoder_tail("mask", nodes, 256)
    inits += bright_inits + [
        const("mem_start", [0], np.int64), const("mem_end", [3584], np.int64), const("mem_axis", [1], np.int64),
        const("slots_shape", [7, 128, 256], np.int64),
        const("rows_apart", [1, 1, 128, 1, 256], np.int64), const("rows_doubled", [1, 1, 128, 2, 256], np.int64),
        const("mask_shape", [1, 1, 256, 256], np.int64),
        const("half", 0.5), const("gain", 4.0), const("background", -10.0),
    ]
    inputs = feature_inputs(["vision_feat", "vision_pos", "feat_s0", "feat_s1"]) + [
        tensor_input("memory", [1, 3648, 64]), tensor_input("memory_pos", [1, 3648, 64]),
        tensor_input("memory_bias", [1, 1, 3648])]
    save(nodes, "Propagator", inputs, outputs, inits, folder, "Propagator.onnx")


def memory_encoder(folder):
    nodes = [
        helper.make_node("Greater", ["mask", "zero"], ["is_object"]),
        helper.make_node("Cast", ["is_object"], ["object"], to=TensorProto.FLOAT),
        helper.make_node("MaxPool", ["object"], ["halved"], kernel_shape=[2, 1], strides=[2, 1]),
        helper.make_node("Reshape", ["halved", "memory_shape"], ["memory"]),
        helper.make_node("Mul", ["memory", "zero"], ["memory_pos"]),
    ]
    inits = [const("zero", 0.0), const("memory_shape", [1, 512, 64], np.int64)]
    inputs = [tensor_input("vision_feat", [1, 256, 64, 64]), tensor_input("mask", [1, 1, 256, 256]),
              tensor_input("object_score", [1, 1]), tensor_input("binarize", [1])]
    outputs = [tensor_input("memory", [1, 512, 64]), tensor_input("memory_pos", [1, 512, 64])]
    save(nodes, "MemoryEncoder", inputs, outputs, inits, folder, "MemoryEncoder.onnx")


def constants(folder):
    rows = [[round(0.01 * (r + 1) * ((c % 7) - 3), 4) for c in range(64)] for r in range(7)]
    with open(os.path.join(folder, "constants.json"), "w") as f:
        json.dump({"memoryTimeEncoding": rows, "note": "contract"}, f)
    with open(os.path.join(folder, "constants-without-encoding.json"), "w") as f:
        json.dump({"somethingElse": rows}, f)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    encoder(folder)
    prompter(folder)
    propagator(folder)
    memory_encoder(folder)
    constants(folder)
    encoder(folder, "FrameEncoder-without-feat_s1.onnx", drop_output="feat_s1")
    encoder(folder, "FrameEncoder-slow.onnx", slow=True)
    prompter(folder, "Prompter-short-mask.onnx", mask_side=128)
    with open(os.path.join(folder, "corrupt.onnx"), "wb") as f:
        f.write(b"\x08\x07\x12\x04this is not a graph" + bytes(range(256)) * 8)


if __name__ == "__main__":
    main()
